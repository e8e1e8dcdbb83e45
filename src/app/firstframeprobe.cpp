#include "app/firstframeprobe.h"

#include <QCoreApplication>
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
    watched->installEventFilter(new FirstFrameProbe(watched));
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !reported_) {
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
