#include "platform/stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/windowsystemscreen.h"

namespace tavolin {

double stageScaleFactor(QSize screen) {
    if (screen.width() <= 0 || screen.height() <= 0) return 1.0;
    const double factor =
        std::min(double(screen.width()) / kCanvasWidth, double(screen.height()) / kCanvasHeight);
    return std::max(factor, 0.1);
}

namespace {

// The value of "-NAME VALUE" (or "--NAME VALUE") among the arguments.
QByteArray argumentValue(int argc, char** argv, const char* name) {
    const QByteArray single = QByteArray("-") + name;
    const QByteArray dashed = QByteArray("--") + name;
    for (int i = 1; i + 1 < argc; ++i) {
        if (single == argv[i] || dashed == argv[i]) return QByteArray(argv[i + 1]);
    }
    return {};
}

// The platforms the application is asked to use: "-platform NAME" or
// QT_QPA_PLATFORM.
QByteArray requestedPlatforms(int argc, char** argv) {
    const QByteArray given = argumentValue(argc, argv, "platform");
    return given.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : given;
}

void setScaleFactor(double factor) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 6));
}

// X11 reports device pixels; Qt's own scaling by the desktop's DPI setting is
// turned off so that the one factor set here is the whole scale, and the
// fonts keep the 96 dots per inch the screens were laid out at (what Qt's
// own scaling gives them too).
void scaleForX11(QSize devicePixels) {
    setScaleFactor(stageScaleFactor(devicePixels));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI")) qputenv("QT_FONT_DPI", "96");
}

// Any other platform: a short-lived application reads the screen. Its size is
// in the platform's own logical pixels, which the scale factor multiplies.
void scaleByProbeApplication(int argc, char** argv) {
    // The application takes the arguments it knows out of the list it is
    // given: it gets a copy, so that the real one still sees them.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    QSize logicalSize;
    {
        QGuiApplication probe(count, arguments.data());
        if (QScreen* screen = QGuiApplication::primaryScreen()) logicalSize = screen->size();
    }
    if (!logicalSize.isEmpty()) setScaleFactor(stageScaleFactor(logicalSize));
}

}  // namespace

void prepareFullScreenScaling(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
    const WindowSystem system = expectedWindowSystem(
        requestedPlatforms(argc, argv), qgetenv("XDG_SESSION_TYPE"), qtWaylandPluginInstalled);
    switch (system) {
        case WindowSystem::Virtual:
            // One virtual screen that needs no scaling.
            return;
        case WindowSystem::X11:
            if (const auto screen = askX11PrimaryMonitor(argumentValue(argc, argv, "display"))) {
                scaleForX11(screen->pixels);
                return;
            }
            break;
        case WindowSystem::Wayland:
            // The compositor's own output scale stays; the factor covers the rest.
            if (const auto screen = askWaylandFirstOutput({})) {
                setScaleFactor(stageScaleFactor(screen->logicalSize()));
                return;
            }
            break;
        case WindowSystem::Other:
            break;
    }
    scaleByProbeApplication(argc, argv);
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
        // Where no window manager runs (a kiosk session on a bare X server)
        // nobody enlarges a full-screen window: it takes the screen itself.
        if (QScreen* target = screen()) setGeometry(target->geometry());
        showFullScreen();
    }
}

void Stage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->move((width() - kCanvasWidth) / 2, (height() - kCanvasHeight) / 2);
}

}  // namespace tavolin
