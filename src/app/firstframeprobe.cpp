#include "app/firstframeprobe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace tavolin {
namespace {

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

}  // namespace

void FirstFrameProbe::attachIfRequested(QWidget* watched) {
    if (!qEnvironmentVariableIsSet("TAVOLIN_FIRST_FRAME_PROBE")) return;
    // Watching at the application, installed last, it sees the paint before
    // the main window does, so the report comes before the work the main
    // window leaves for just after the first frame.
    auto* probe = new FirstFrameProbe(watched);
    probe->watched_ = watched;
    qApp->installEventFilter(probe);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == watched_ && !reported_) {
        reported_ = true;
        // Report once the paint has been carried out.
        QTimer::singleShot(0, this, [] {
            std::fprintf(stderr, "first-frame rss-kb=%ld\n", residentKilobytes());
            std::fflush(stderr);
            QCoreApplication::exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolin
