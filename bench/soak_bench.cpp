// Resident memory of the real program over many tours of chooser -> course
// -> topic -> exercise -> home (QT_QPA_PLATFORM=offscreen, --script). A pupil
// is registered and signed in first, in a program folder of the run's own.
//
// Usage: soak_bench COURSE_FOLDER [CYCLES (600)] [benchmark options]
// Reports the resident memory after cycle 100 and after the last cycle and
// the growth per cycle between them, and the peak resident memory of the run
// (sign-in included).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "benchcourse.h"

namespace {

QString gCourse;
int gCycles = 600;
constexpr int kFirstMark = 100;

// Where the script clicks (canvas coordinates).
// Each step waits for the screen the next one needs.
const char* kSignIn =
    "click 600 450\nwaitfor Register\nclick 449 328\nwaitfor Confirmation\nclick 460 260\n"
    "type soak\nclick 460 293\ntype pw-7\nclick 460 329\ntype pw-7\nclick 341 373\n"
    "waitfor MessageWindow\nclick 400 332\nwaitfor MessageWindow hidden\n"
    "waitfor Confirmation hidden\nclick 341 326\nwaitfor Part1\nidle\n";
const char* kCycle =
    // grammar, phonetics: topic tree
    "click 668 175\nidle\nclick 335 145\nwaitfor TreeView1\nidle\n"
    // first section, first topic
    "dclick 200 99\nidle\ndclick 220 116\nwaitfor ItemList\nidle\n"
    // its first exercise
    "dclick 300 385\nwaitfor CheckButton\nidle\n"
    // home, yes: the chooser
    "click 560 576\nwaitfor MessageWindow\nclick 350 337\nwaitfor Part1\nidle\n";

// After a mark the script waits for this file, made once the memory is read.
QString readFileOf(const QString& mark) {
    return mark + QStringLiteral(".read");
}

// A memory figure of /proc/PID/status in kB: VmRSS now, VmHWM the peak.
long statusKilobytes(qint64 pid, const QByteArray& field = "VmRSS:") {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Waits until `file` exists (the script's mark), then reads the program's
// memory and lets the script go on.
long residentAtMark(QProcess& process, const QString& file, long* peak = nullptr) {
    while (!QFile::exists(file)) {
        if (process.state() != QProcess::Running) return -1;
        QThread::msleep(50);
    }
    if (peak) *peak = statusKilobytes(process.processId(), "VmHWM:");
    const long resident = statusKilobytes(process.processId());
    QFile(readFileOf(file)).open(QIODevice::WriteOnly);
    return resident;
}

void TourMemory(benchmark::State& state) {
    for (auto _ : state) {
        bench::ScriptedCourse run;
        const QString mark100 = run.dir.path() + QStringLiteral("/mark100.json");
        const QString markLast = run.dir.path() + QStringLiteral("/marklast.json");
        QString script = QString::fromLatin1(kSignIn);
        for (int cycle = 1; cycle <= gCycles; ++cycle) {
            script += QString::fromLatin1(kCycle);
            if (cycle == kFirstMark)
                script +=
                    QStringLiteral("dump %1\nwaitfile %2\n").arg(mark100, readFileOf(mark100));
        }
        script +=
            QStringLiteral("dump %1\nwaitfile %2\nquit\n").arg(markLast, readFileOf(markLast));
        if (const char* failure = run.prepare(gCourse, script)) {
            state.SkipWithError(failure);
            return;
        }
        const QProcessEnvironment env = bench::programEnvironment();
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        process.start(TAVOLIN_BINARY, {"--window", "--no-sound", "--content", run.folder,
                                       "--script", run.scriptFile});
        if (!process.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        const long at100 = gCycles >= kFirstMark ? residentAtMark(process, mark100) : 0;
        long peak = 0;
        const long atLast = residentAtMark(process, markLast, &peak);
        process.waitForFinished(30000);
        if (at100 < 0 || atLast < 0) {
            state.SkipWithError("the program ended before the tour was done");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["cycles"] = gCycles;
        state.counters["rss_kb_at_100"] = double(at100);
        state.counters["rss_kb_at_last"] = double(atLast);
        state.counters["peak_rss_kb"] = double(peak);
        if (gCycles > kFirstMark) {
            state.counters["growth_b_per_cycle"] =
                (double(atLast) - double(at100)) * 1024.0 / (gCycles - kFirstMark);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto course = bench::takeCourseArguments(
        argc, argv, "soak_bench COURSE_FOLDER [CYCLES] [benchmark options]", &gCycles);
    if (!course) return 2;
    gCourse = *course;
    benchmark::RegisterBenchmark("TourMemory", TourMemory)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
