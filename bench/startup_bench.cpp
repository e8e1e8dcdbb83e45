// Time from process start to the first painted frame, and the resident
// memory then, of the course and of a bare Qt 6 Widgets program showing the
// intro's background (QT_QPA_PLATFORM=offscreen). The two are started in
// turn, so that a busy machine weighs on both alike; the ratios are the
// course's figures over the bare program's (medians). The CPU time of each
// whole run is reported too: on a loaded machine it is steadier than the
// time on the clock.
//
// When DISPLAY names an X server, the two are measured on it as well
// (CourseAgainstBareQtOnX11): the course full screen, as in a classroom, so
// that asking the screen's size is counted in its time.
//
// Usage: startup_bench COURSE_FOLDER [benchmark options]

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "benchcourse.h"

namespace {

QString gCourse;

// CPU time (user and system) of the children that have ended, in ms.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Start {
    double ms = 0;
    double cpuMs = 0;  // the whole run's CPU time: start, first frame and exit
    double residentMb = 0;
    bool ok = false;
};

// Where the programs show their windows: offscreen, or the X server DISPLAY names.
enum class Screen { Offscreen, X11 };

Start startOnce(const QString& program, const QStringList& arguments, Screen screen) {
    QProcessEnvironment env = bench::programEnvironment();
    env.insert("TAVOLIN_FIRST_FRAME_PROBE", "1");
    if (screen == Screen::X11) env.remove("QT_QPA_PLATFORM");
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = childrenCpuMs();
    process.start(program, arguments);
    process.waitForStarted();
    QByteArray output;
    while (!output.contains("first-frame") && process.waitForReadyRead(10000))
        output += process.readAllStandardError();
    Start start;
    start.ms = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(10000);
    output += process.readAllStandardError();
    start.cpuMs = childrenCpuMs() - cpuBefore;
    const auto match = QRegularExpression("rss-kb=(\\d+)").match(QString::fromLatin1(output));
    start.ok = match.hasMatch();
    start.residentMb = match.captured(1).toDouble() / 1024.0;
    return start;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void runCourseAgainstBareQt(benchmark::State& state, Screen screen) {
    const QStringList course{"--content", gCourse, "--no-sound"};
    const QStringList bare{gCourse + "/images/first/start.bmp"};
    std::vector<double> courseMs, bareMs, courseCpu, bareCpu, courseMb, bareMb;
    for (auto _ : state) {
        const Start a = startOnce(TAVOLIN_BINARY, course, screen);
        const Start b = startOnce(TAVOLIN_BARE_QT, bare, screen);
        if (!a.ok || !b.ok) {
            state.SkipWithError(!a.ok ? "the course did not report its first frame"
                                      : "the bare Qt program did not report its first frame");
            return;
        }
        courseMs.push_back(a.ms);
        bareMs.push_back(b.ms);
        courseCpu.push_back(a.cpuMs);
        bareCpu.push_back(b.cpuMs);
        courseMb.push_back(a.residentMb);
        bareMb.push_back(b.residentMb);
        state.SetIterationTime((a.ms + b.ms) / 1e3);
    }
    state.counters["course_ms"] = median(courseMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["time_ratio"] = median(courseMs) / median(bareMs);
    state.counters["course_cpu_ms"] = median(courseCpu);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["cpu_ratio"] = median(courseCpu) / median(bareCpu);
    state.counters["course_rss_mb"] = median(courseMb);
    state.counters["bare_rss_mb"] = median(bareMb);
    state.counters["rss_ratio"] = median(courseMb) / median(bareMb);
}

void CourseAgainstBareQt(benchmark::State& state) {
    runCourseAgainstBareQt(state, Screen::Offscreen);
}

void CourseAgainstBareQtOnX11(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("DISPLAY names no X server");
        return;
    }
    runCourseAgainstBareQt(state, Screen::X11);
}

}  // namespace

int main(int argc, char** argv) {
    const auto course =
        bench::takeCourseArguments(argc, argv, "startup_bench COURSE_FOLDER [benchmark options]");
    if (!course) return 2;
    gCourse = *course;
    using Benchmark = void (*)(benchmark::State&);
    const std::pair<const char*, Benchmark> benchmarks[] = {
        {"CourseAgainstBareQt", CourseAgainstBareQt},
        {"CourseAgainstBareQtOnX11", CourseAgainstBareQtOnX11}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
