// The teacher console under load, as a class would load it (QT_QPA_PLATFORM
// offscreen, everything on 127.0.0.1 and other loopback addresses):
// - Lesson30x300: 30 pupils sign in and each is graded on the same 300
//   exercises, each pupil's program sending a record every 50 ms (six
//   threads of five pupils); the window shows a grid of 30 x 300;
// - Flood1500: 1,500 records of distinct exercises from one computer, one
//   every 2 ms: the console takes them all, a grid of 1,500 columns;
// - Flood1500AtFullSpeed: the same as fast as four threads can send them: the
//   console takes what it can and refuses the rest of that computer's (the
//   greetings timed for two seconds at least).
// Throughout, a pupil's program starting elsewhere ("clnhello" from another
// address every 60 ms) must be greeted: the console's code '3' record is
// timed from the datagram to its arrival. Reported: the records taken
// (records, seconds), the greetings answered and their median and worst time
// (goal: every one within 100 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "classmodel.h"
#include "classroom/classroomsettings.h"
#include "classroom/record.h"
#include "teacherlink.h"
#include "teacherwindow.h"

using namespace tavolin;

namespace {

const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));

// Four ports nobody uses now, held open together while picked so that all differ.
classroom::ClassroomSettings benchSettings() {
    QTcpServer ports[4];
    for (QTcpServer& port : ports)
        port.listen(QHostAddress::AnyIPv4, 0);
    classroom::ClassroomSettings settings;
    settings.broadcastAddress = QHostAddress();  // no broadcast at all
    settings.tcpListenAddress = kLoopback;
    settings.teacherTcpPort = ports[0].serverPort();
    settings.teacherUdpPort = ports[1].serverPort();
    settings.pupilUdpPort = ports[2].serverPort();
    settings.pupilTcpPort = ports[3].serverPort();
    return settings;
}

// Sends records one connection each, as pupils' programs do.
class Sender : public QThread {
  public:
    struct Record {
        QHostAddress from;
        QByteArray bytes;
    };
    Sender(quint16 port, std::vector<Record> records, int pauseMs)
        : port_(port), records_(std::move(records)), pauseMs_(pauseMs) {}
    std::atomic<int> sent{0};

  protected:
    void run() override {
        for (const Record& record : records_) {
            QTcpSocket socket;
            socket.bind(record.from, 0);
            socket.connectToHost(kLoopback, port_);
            if (!socket.waitForConnected(3000)) continue;
            socket.write(record.bytes);
            if (socket.waitForBytesWritten(3000)) ++sent;
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            if (pauseMs_) QThread::msleep(static_cast<unsigned long>(pauseMs_));
        }
    }

  private:
    quint16 port_;
    std::vector<Record> records_;
    int pauseMs_;
};

// A pupil's program starting on another computer every 60 ms: "clnhello",
// then the time until the console's code '3' record comes in.
class HelloProbe : public QThread {
  public:
    explicit HelloProbe(const classroom::ClassroomSettings& settings) : settings_(settings) {}
    std::atomic<bool> stop{false};
    std::vector<double> answeredMs;
    int unanswered = 0;

  protected:
    void run() override {
        QTcpServer pupils;
        pupils.listen(QHostAddress::AnyIPv4, settings_.pupilTcpPort);
        for (int i = 0; !stop; ++i) {
            // 20 computers in turn: each says hello again only after the
            // console's second within which hellos of a computer count as one.
            const QHostAddress computer(QStringLiteral("127.0.2.%1").arg(i % 20 + 1));
            QUdpSocket udp;
            udp.bind(computer, 0);
            QElapsedTimer clock;
            clock.start();
            udp.writeDatagram(QByteArrayLiteral("clnhello"), kLoopback, settings_.teacherUdpPort);
            if (greeted(pupils, computer, clock)) {
                answeredMs.push_back(clock.nsecsElapsed() / 1e6);
            } else {
                ++unanswered;
            }
            const qint64 rest = 60 - clock.elapsed();
            if (rest > 0) QThread::msleep(static_cast<unsigned long>(rest));
        }
    }

  private:
    static bool greeted(QTcpServer& pupils, const QHostAddress& computer,
                        const QElapsedTimer& clock) {
        while (clock.elapsed() < 2000) {
            if (!pupils.waitForNewConnection(static_cast<int>(2000 - clock.elapsed()))) continue;
            std::unique_ptr<QTcpSocket> socket(pupils.nextPendingConnection());
            while (socket->bytesAvailable() < classroom::kRecordSize &&
                   socket->waitForReadyRead(500)) {
            }
            const auto record = classroom::decodeRecord(socket->read(classroom::kRecordSize));
            if (record && record->code == classroom::kTeacherHereCode &&
                socket->localAddress().isEqual(computer))
                return true;
        }
        return false;
    }

    classroom::ClassroomSettings settings_;
};

QByteArray grade(int exercise, int mark) {
    // Four sub-parts, 15 topics, items numbered within: all distinct.
    const int subPart = exercise % 4 + 1;
    const int topic = exercise / 4 % 15 + 1;
    const int number = exercise / 60 + 1;
    return classroom::encodeRecord(
        classroom::kGradeCode,
        QStringLiteral("%1/0/%2/%3/%4/0:01:05/").arg(number).arg(subPart).arg(topic).arg(mark));
}

// Runs the console with the senders and the probe until every sender is done
// and the console has taken what they sent.
void runConsole(benchmark::State& state, std::vector<std::vector<Sender::Record>> loads,
                int pauseMs, int atLeastMs = 0) {
    const classroom::ClassroomSettings settings = benchSettings();
    teacher::ClassModel model;
    teacher::TeacherLink link(settings);
    teacher::feedModel(&link, &model);
    teacher::TeacherWindow window(&model, &link);
    window.show();
    if (!link.start()) {
        state.SkipWithError("the console's ports cannot be opened");
        return;
    }
    int taken = 0;
    QObject::connect(&link, &teacher::TeacherLink::pupilRecord, [&taken] { ++taken; });
    int dropped = 0;
    QObject::connect(&link.records(), &classroom::RecordServer::connectionDropped,
                     [&dropped] { ++dropped; });
    HelloProbe probe(settings);
    std::vector<std::unique_ptr<Sender>> senders;
    for (auto& load : loads)
        senders.push_back(std::make_unique<Sender>(link.tcpPort(), std::move(load), pauseMs));
    QElapsedTimer clock;
    clock.start();
    probe.start();
    for (auto& sender : senders)
        sender->start();
    auto sending = [&] {
        return std::any_of(senders.begin(), senders.end(),
                           [](const auto& s) { return !s->isFinished(); });
    };
    auto sent = [&] {
        int all = 0;
        for (const auto& sender : senders)
            all += sender->sent;
        return all;
    };
    // Every record sent is either taken or refused; at most a minute after
    // the last one went.
    QElapsedTimer since;
    since.start();
    while (sending() || clock.elapsed() < atLeastMs ||
           (taken + dropped < sent() && since.elapsed() < 60000)) {
        if (sending()) since.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    const double seconds = clock.elapsed() / 1000.0;
    probe.stop = true;
    while (!probe.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::vector<double> times = probe.answeredMs;
    std::sort(times.begin(), times.end());
    state.counters["records"] = taken;
    state.counters["refused"] = dropped;
    state.counters["seconds"] = seconds;
    state.counters["greetings"] = static_cast<double>(times.size());
    state.counters["unanswered"] = probe.unanswered;
    state.counters["greet_median_ms"] = times.empty() ? -1 : times[times.size() / 2];
    state.counters["greet_worst_ms"] = times.empty() ? -1 : times.back();
    state.counters["grid_columns"] = window.gradeGrid()->columnCount() - 2;
    state.counters["grid_rows"] = window.gradeGrid()->rowCount();
}

void Lesson30x300(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::vector<Sender::Record>> loads(6);
        for (int pupil = 0; pupil < 30; ++pupil) {
            const QHostAddress computer(QStringLiteral("127.0.1.%1").arg(pupil + 1));
            loads[pupil % 6].push_back(
                {computer, classroom::encodeRecord(classroom::kLoginCode,
                                                   QStringLiteral("ученик%1").arg(pupil + 1))});
        }
        for (int exercise = 0; exercise < 300; ++exercise) {
            for (int pupil = 0; pupil < 30; ++pupil) {
                const QHostAddress computer(QStringLiteral("127.0.1.%1").arg(pupil + 1));
                loads[pupil % 6].push_back({computer, grade(exercise, (exercise + pupil) % 4 + 2)});
            }
        }
        // Each pupil's program sends a record every 50 ms: far quicker than
        // pupils work, as quick as a program sends what waited.
        runConsole(state, std::move(loads), 10);
    }
}
BENCHMARK(Lesson30x300)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

std::vector<std::vector<Sender::Record>> flood(int threads) {
    const QHostAddress computer(QStringLiteral("127.0.3.1"));
    std::vector<std::vector<Sender::Record>> loads(threads);
    for (int i = 0; i < 1500; ++i)
        loads[i % threads].push_back({computer, grade(i, i % 4 + 2)});
    return loads;
}

void Flood1500(benchmark::State& state) {
    for (auto _ : state)
        runConsole(state, flood(1), 2);
}
BENCHMARK(Flood1500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Flood1500AtFullSpeed(benchmark::State& state) {
    for (auto _ : state)
        runConsole(state, flood(4), 0, 2000);
}
BENCHMARK(Flood1500AtFullSpeed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The window alone: the records of Lesson30x300 given to the class in turn,
// as the link would; time per record.
void WindowTakes30x300(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        teacher::ClassModel model;
        teacher::TeacherLink link(benchSettings());
        teacher::TeacherWindow window(&model, &link);
        window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int pupil = 0; pupil < 30; ++pupil)
            model.apply(QHostAddress(QStringLiteral("127.0.1.%1").arg(pupil + 1)),
                        {classroom::kLoginCode, QStringLiteral("ученик%1").arg(pupil + 1)});
        for (int exercise = 0; exercise < 300; ++exercise) {
            for (int pupil = 0; pupil < 30; ++pupil) {
                const auto record =
                    classroom::decodeRecord(grade(exercise, (exercise + pupil) % 4 + 2));
                model.apply(QHostAddress(QStringLiteral("127.0.1.%1").arg(pupil + 1)), *record);
                if (pupil == 0) QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
    }
    state.counters["per_record_us"] = benchmark::Counter(
        9030, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WindowTakes30x300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The greetings alone for two seconds: what the two above compare with.
void Idle(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::vector<Sender::Record>> loads(1);
        loads[0].push_back({QHostAddress(QStringLiteral("127.0.3.2")),
                            classroom::encodeRecord(classroom::kLoginCode, QStringLiteral("x"))});
        runConsole(state, std::move(loads), 0, 2000);
    }
}
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The senders' sockets ask for no system proxy, as the console's own do not.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
