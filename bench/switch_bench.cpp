// How long the real program takes to answer the tour's keys and clicks
// (QT_QPA_PLATFORM=offscreen, --script, TAVOLIN_INPUT_PROBE): from the input
// to the new screen built and painted. A pupil is registered first, then
// signs in with Enter (sign-in: Enter to the chooser), then the tour runs
// CYCLES times: chooser -> grammar part -> phonetics (the course window) ->
// first section -> first topic -> first exercise -> home -> yes (the chooser).
// For each step the first time (first builds) and the median of the others
// are reported, in ms, and the slowest of all.
//
// Usage: switch_bench COURSE_FOLDER [CYCLES (20)] [benchmark options]

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "benchcourse.h"

namespace {

QString gCourse;
int gCycles = 20;

struct Step {
    const char* name;
    const char* command;  // a click or a key of the script
    const char* input;    // how the probe names it
    const char* screen;   // the script line that waits for the screen it brings
};

const char* kRegistration =
    "click 600 450\nwaitfor Register\nclick 449 328\nwaitfor Confirmation\nclick 460 260\n"
    "type switch\nclick 460 293\ntype pw-7\nclick 460 329\ntype pw-7\nclick 341 373\n"
    "waitfor MessageWindow\nclick 400 332\nwaitfor MessageWindow hidden\n"
    "waitfor Confirmation hidden\nclick 460 293\nidle\n";
const Step kSignIn{"sign_in", "key Enter", "key Return", "waitfor Part1"};
const Step kTour[] = {
    {"grammar_part", "click 668 175", "press 668,175", "idle"},
    {"course_window", "click 335 145", "press 335,145", "waitfor TreeView1"},
    {"section", "dclick 200 99", "press 200,99", "idle"},
    {"theory_page", "dclick 220 116", "press 220,116", "waitfor ItemList"},
    {"exercise", "dclick 300 385", "press 300,385", "waitfor CheckButton"},
    {"home_question", "click 560 576", "press 560,576", "waitfor MessageWindow"},
    {"chooser", "click 350 337", "press 350,337", "waitfor Part1"},
};

QString scriptOf(int cycles) {
    QString script = QString::fromLatin1(kRegistration);
    // After the screen, whatever it still paints, before the next input.
    auto add = [&script](const Step& step) {
        script += QStringLiteral("%1\n%2\nidle\n").arg(step.command, step.screen);
    };
    add(kSignIn);
    for (int cycle = 0; cycle < cycles; ++cycle)
        for (const Step& step : kTour)
            add(step);
    return script + QStringLiteral("quit\n");
}

// The probe's reports in order: what the input was, and its time.
std::vector<std::pair<QString, double>> reportsOf(const QByteArray& output) {
    static const QRegularExpression line(QStringLiteral("^input-done (.+) ms=([0-9.]+)$"),
                                         QRegularExpression::MultilineOption);
    std::vector<std::pair<QString, double>> reports;
    auto it = line.globalMatch(QString::fromUtf8(output));
    while (it.hasNext()) {
        const auto match = it.next();
        reports.emplace_back(match.captured(1), match.captured(2).toDouble());
    }
    return reports;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void TourSwitches(benchmark::State& state) {
    for (auto _ : state) {
        bench::ScriptedCourse run;
        if (const char* failure = run.prepare(gCourse, scriptOf(gCycles))) {
            state.SkipWithError(failure);
            return;
        }
        QProcessEnvironment env = bench::programEnvironment();
        env.insert("TAVOLIN_INPUT_PROBE", "1");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(TAVOLIN_BINARY, {"--window", "--no-sound", "--content", run.folder,
                                       "--script", run.scriptFile});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the tour did not run to its end");
            return;
        }
        const auto reports = reportsOf(process.readAllStandardError());

        // Each step's report is the first one of its input after the step before.
        std::map<QString, std::vector<double>> times;
        std::vector<Step> expected{kSignIn};
        for (int cycle = 0; cycle < gCycles; ++cycle)
            expected.insert(expected.end(), std::begin(kTour), std::end(kTour));
        size_t next = 0;
        for (const Step& step : expected) {
            while (next < reports.size() && reports[next].first != QLatin1String(step.input))
                ++next;
            if (next == reports.size()) {
                state.SkipWithError(qPrintable(QStringLiteral("no report for %1").arg(step.name)));
                return;
            }
            times[QString::fromLatin1(step.name)].push_back(reports[next++].second);
        }
        double slowest = 0;
        for (const auto& [name, values] : times) {
            state.counters[(name + QStringLiteral("_first_ms")).toStdString()] = values.front();
            if (values.size() > 1) {
                state.counters[(name + QStringLiteral("_median_ms")).toStdString()] =
                    median({values.begin() + 1, values.end()});
            }
            slowest = std::max(slowest, *std::max_element(values.begin(), values.end()));
        }
        state.counters["slowest_ms"] = slowest;
        state.SetIterationTime(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto course = bench::takeCourseArguments(
        argc, argv, "switch_bench COURSE_FOLDER [CYCLES] [benchmark options]", &gCycles);
    if (!course) return 2;
    gCourse = *course;
    benchmark::RegisterBenchmark("TourSwitches", TourSwitches)->UseManualTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
