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
const char* kSignIn =
    "click 600 450\nwait 100\nclick 449 328\nclick 460 260\ntype soak\nclick 460 293\n"
    "type pw-7\nclick 460 329\ntype pw-7\nclick 341 373\nwait 300\nclick 400 332\nwait 100\n"
    "click 341 326\nwait 500\n";
const char* kCycle =
    "click 668 175\nwait 60\nclick 335 145\nwait 100\n"   // grammar, phonetics: topic tree
    "dclick 200 99\nwait 60\ndclick 220 116\nwait 100\n"  // first section, first topic
    "dclick 300 385\nwait 100\n"                          // its first exercise
    "click 560 576\nwait 60\nclick 350 337\nwait 100\n";  // home, yes: the chooser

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

// Waits until `file` exists (the script's mark), then reads the program's memory.
long residentAtMark(QProcess& process, const QString& file, long* peak = nullptr) {
    while (!QFile::exists(file)) {
        if (process.state() != QProcess::Running) return -1;
        QThread::msleep(50);
    }
    if (peak) *peak = statusKilobytes(process.processId(), "VmHWM:");
    return statusKilobytes(process.processId());
}

void TourMemory(benchmark::State& state) {
    for (auto _ : state) {
        bench::ScriptedCourse run;
        const QString mark100 = run.dir.path() + QStringLiteral("/mark100.json");
        const QString markLast = run.dir.path() + QStringLiteral("/marklast.json");
        QString script = QString::fromLatin1(kSignIn);
        for (int cycle = 1; cycle <= gCycles; ++cycle) {
            script += QString::fromLatin1(kCycle);
            if (cycle == kFirstMark) script += QStringLiteral("dump %1\nwait 1500\n").arg(mark100);
        }
        script += QStringLiteral("dump %1\nwait 1500\nquit\n").arg(markLast);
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
