// The floor for the course's start: a bare Qt 6 Widgets program with one
// 800 x 600 window showing the intro's background picture. It prints its
// resident memory after its first paint and ends. Usage: bareqt PICTURE
// (with TAVOLIN_FIRST_FRAME_PROBE set it reports like the course does).

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "first-frame rss-kb=%ld\n", residentKilobytes());
                std::fflush(stderr);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bareqt PICTURE\n", stderr);
        return 2;
    }
    QLabel window;
    window.setFixedSize(800, 600);
    window.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    window.installEventFilter(new FirstPaintWatch(&window));
    window.show();
    return QApplication::exec();
}
