// tavolin-import on the large course of its tests (5,000 exercises,
// 48 dictations, 600 pupils), each part timed on its own:
// - ConvertLarge: the three Jet stores read with libmdb and their records
//   converted into the program's (goal: under 1 s);
// - HashLarge: the 600 passwords hashed as the sign-in hashes them, spread
//   over the cores; `ideal_ms` is 600 single hashes divided over the cores,
//   `ratio` the time against it (goal: within 1.2);
// - WholeImport: the whole import into a new folder, written and renamed.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>
#include <vector>

#include "conversion.h"
#include "courseimport.h"
#include "shell/userregister.h"

using namespace tavolin;
using namespace tavolin::import;

namespace {

const QString kLarge = QStringLiteral(TAVOLIN_JET_FIXTURES "/large");

void ConvertLarge(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        CourseImport import(kLarge, dir.path() + QStringLiteral("/new"));
        if (!import.checkFolders() || !import.convertStores()) {
            state.SkipWithError(import.failure().message.toStdString().c_str());
            return;
        }
    }
}

// One hash on one core, the median of a few.
double singleHashMs() {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(UserRegister::hashPassword(QStringLiteral("нюуса%1").arg(i)));
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The register's records as converted, passwords still as the old store held them.
StoreTable largeRegister() {
    QTemporaryDir dir;
    CourseImport import(kLarge, dir.path() + QStringLiteral("/new"));
    if (!import.checkFolders() || !import.convertStores()) return {};
    return *import.convertedTable(QStringLiteral("usr1"));
}

void HashLarge(benchmark::State& state) {
    const StoreTable plain = largeRegister();
    if (plain.records.size() != 600) {
        state.SkipWithError("the large register was not read");
        return;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double ideal = singleHashMs() * static_cast<double>(plain.records.size()) / cores;
    double total = 0;
    for (auto _ : state) {
        StoreTable usr = plain;
        QElapsedTimer clock;
        clock.start();
        if (!hashPasswords(&usr)) {
            state.SkipWithError("out of memory");
            return;
        }
        total += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["cores"] = cores;
    state.counters["ideal_ms"] = ideal;
    state.counters["ratio"] = mean / ideal;
}

void WholeImport(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        CourseImport import(kLarge, dir.path() + QStringLiteral("/new"));
        if (import.run() != kImported) {
            state.SkipWithError(import.failure().message.toStdString().c_str());
            return;
        }
    }
}

BENCHMARK(ConvertLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(HashLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
