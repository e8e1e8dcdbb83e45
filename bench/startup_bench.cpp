// Time from process start to the first painted frame of the start screen,
// and the resident memory then (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

static void StartToFirstFrame(benchmark::State& state) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("TAVOLIN_CLASSROOM_BROADCAST", "127.255.255.255");
    env.insert("TAVOLIN_FIRST_FRAME_PROBE", "1");
    double residentMb = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(TAVOLIN_BINARY, {"--content", TAVOLIN_SAMPLE_COURSE});
        process.waitForStarted();
        QByteArray output;
        while (!output.contains("first-frame") && process.waitForReadyRead(10000)) {
            output += process.readAllStandardError();
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        process.waitForFinished(10000);
        output += process.readAllStandardError();
        const auto match = QRegularExpression("rss-kb=(\\d+)").match(QString::fromLatin1(output));
        if (!match.hasMatch()) {
            state.SkipWithError("the program did not report its first frame");
            break;
        }
        residentMb = match.captured(1).toDouble() / 1024.0;
    }
    state.counters["rss_mb"] = residentMb;
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
