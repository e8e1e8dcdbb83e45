// What reading the primary screen's size costs before the program's one
// application exists: asking the window system itself (RandR on X11, the
// first output on Wayland) against building and ending a short-lived
// QGuiApplication to read it. Each way runs in a fresh process, the two in
// turn, so that library loading is counted as at a real start.
//
// Usage: screen_bench [benchmark options], with DISPLAY naming an X server
// (ScreenSizeOnX11) and/or WAYLAND_DISPLAY a Wayland compositor
// (ScreenSizeOnWayland).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/windowsystemscreen.h"

namespace {

using tavolin::askWaylandFirstOutput;
using tavolin::askX11PrimaryMonitor;

char* gSelf = nullptr;

// One way, once, in this process: prints "ms=… size=WxH".
int measureOnce(const char* way, int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QSize size;
    if (std::strcmp(way, "ask-x11") == 0) {
        if (const auto screen = askX11PrimaryMonitor({})) size = screen->pixels;
    } else if (std::strcmp(way, "ask-wayland") == 0) {
        if (const auto screen = askWaylandFirstOutput({})) size = screen->logicalSize();
    } else {
        QGuiApplication probe(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("ms=%.3f size=%dx%d\n", ms, size.width(), size.height());
    return size.isEmpty() ? 1 : 0;
}

// Runs this program for one way on `platform`; the time it reported, or a
// negative number when it found no screen.
double runOnce(const char* way, const char* platform) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    process.setProcessEnvironment(env);
    process.start(QString::fromLocal8Bit(gSelf), {"--once", way});
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return -1;
    double ms = -1;
    std::sscanf(process.readAllStandardOutput().constData(), "ms=%lf", &ms);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void askAgainstApplication(benchmark::State& state, const char* askWay, const char* platform,
                           const char* variable) {
    if (qEnvironmentVariableIsEmpty(variable)) {
        state.SkipWithError("no window system to ask: set the variable the usage names");
        return;
    }
    std::vector<double> asked, application;
    for (auto _ : state) {
        const double a = runOnce(askWay, platform);
        const double b = runOnce("application", platform);
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "asking found no screen"
                                      : "the application found no screen");
            return;
        }
        asked.push_back(a);
        application.push_back(b);
        state.SetIterationTime((a + b) / 1e3);
    }
    state.counters["ask_ms"] = median(asked);
    state.counters["application_ms"] = median(application);
}

void ScreenSizeOnX11(benchmark::State& state) {
    askAgainstApplication(state, "ask-x11", "xcb", "DISPLAY");
}

void ScreenSizeOnWayland(benchmark::State& state) {
    askAgainstApplication(state, "ask-wayland", "wayland", "WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) return measureOnce(argv[2], 1, argv);
    gSelf = argv[0];
    for (const auto& [name, function] : {std::pair{"ScreenSizeOnX11", &ScreenSizeOnX11},
                                         std::pair{"ScreenSizeOnWayland", &ScreenSizeOnWayland}})
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
