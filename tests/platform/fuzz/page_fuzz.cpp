// libFuzzer target of what the web view reads before it lays a page out: the
// declared charset, the decoding, the linked style sheets and the size and
// nesting check. A page that passes the check is laid out too, and must
// come back. Built with -DTAVOLIN_FUZZ=ON (clang).

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/textcodec.h"
#include "platform/webtext.h"

using namespace tavolin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    webtext::declaredCharset(bytes);
    const QString html = webtext::decodePage(bytes);
    webtext::linkedStyleSheets(html);
    webtext::decodeStyleSheet(bytes);
    // Every byte of the course code page decodes and encodes back to itself.
    const auto back = text::encode(text::decode(bytes));
    if (!back || *back != bytes) __builtin_trap();
    if (!webtext::showable(bytes.size(), html)) return 0;
    QTextDocument document;
    document.setHtml(webtext::withHashedColours(html));
    document.setTextWidth(600);
    document.size();
    return 0;
}
