// libFuzzer target of the colouring game's files in its course folder: the
// same bytes are read as an outline picture ("1.bmp") that the pupil then
// fills and erases, and as the brush pointer "burcur.cur". Nothing in them
// may crash the game. Built with -DTAVOLIN_FUZZ=ON.

#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "greetings/colouring/colouringpictures.h"
#include "greetings/colouring/cursorfile.h"
#include "support/fuzzfiles.h"

using namespace tavolin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The image readers warn about every damaged picture.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString outline = fuzz::scratchFile(QStringLiteral("1.bmp"), bytes);
    bool read = false;
    ColouringPictures pictures([&outline, &read](int) {
        QImage image(outline);
        read = !image.isNull();
        return image;
    });
    pictures.setBrush(qRgb(200, 30, 30));
    pictures.show(1);
    if (pictures.drawing().format() != QImage::Format_RGB32) __builtin_trap();
    // Fills of the blank page that stands in for an unreadable outline are
    // the unit tests' business, and slow here.
    if (read) {
        for (const QPoint at : {QPoint(0, 0), QPoint(320, 240), QPoint(639, 479), QPoint(-1, 5)})
            pictures.fillAt(at);
        pictures.erase();
    }

    readCursorFile(fuzz::scratchFile(QStringLiteral("burcur.cur"), bytes));
    return 0;
}
