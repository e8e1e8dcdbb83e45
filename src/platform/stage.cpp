#include "platform/stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace tavolin {

double stageScaleFactor(QSize screen) {
    if (screen.width() <= 0 || screen.height() <= 0) return 1.0;
    const double factor =
        std::min(double(screen.width()) / kCanvasWidth, double(screen.height()) / kCanvasHeight);
    return std::max(factor, 0.1);
}

namespace {

// The platform the application will use: "-platform NAME" or QT_QPA_PLATFORM.
QByteArray platformName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return QByteArray(argv[i + 1]);
    }
    return qgetenv("QT_QPA_PLATFORM");
}

// The offscreen and minimal platforms have one virtual 800 x 600 screen
// unless told otherwise, which needs no scaling; building a probe
// application there would only cost start-up time.
bool screenNeedsNoProbe(const QByteArray& platform) {
    return platform == "offscreen" || platform == "minimal";
}

}  // namespace

void prepareFullScreenScaling(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
    if (screenNeedsNoProbe(platformName(argc, argv))) return;
    QSize screenSize;
    {
        QGuiApplication probe(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The size in device pixels, whatever scaling the desktop applies.
            screenSize = screen->size() * screen->devicePixelRatio();
        }
    }
    if (screenSize.isEmpty()) return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(stageScaleFactor(screenSize), 'g', 6));
}

Stage::Stage(QWidget* parent) : QWidget(parent), canvas_(new QWidget(this)) {
    setObjectName(QStringLiteral("Stage"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    canvas_->setObjectName(QStringLiteral("Canvas"));
    canvas_->setFixedSize(kCanvasWidth, kCanvasHeight);
    resize(kCanvasWidth, kCanvasHeight);
}

QPoint Stage::canvasToGlobal(QPoint canvasPoint) const {
    return canvas_->mapToGlobal(canvasPoint);
}

void Stage::showOnScreen(bool windowed) {
    if (windowed) {
        setFixedSize(kCanvasWidth, kCanvasHeight);
        show();
    } else {
        showFullScreen();
    }
}

void Stage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->move((width() - kCanvasWidth) / 2, (height() - kCanvasHeight) / 2);
}

}  // namespace tavolin
