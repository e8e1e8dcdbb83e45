// The family-tree builder on a tree of 50 persons (QT_QPA_PLATFORM=offscreen):
// - NameEveryPair50: the kinship naming of every ordered pair, screen-free;
// - OpenReadyShow50: the saved pair opened in the tree screen on show (its
//   persons' pictures made and loaded), "ready" (the
//   naming, the scaling and the finished tree's layout) and the terms of the
//   first person written under everybody, painted;
// - ZoomedTreeMemory/Z: the finished tree zoomed to Z (1, 36, 1296: "x6"
//   chosen 0, 2 and 4 times), its first person scrolled into view and
//   painted; the counters give the resident memory (VmRSS) in MB after the
//   paint and its growth since before "ready". Run each zoom in a process of
//   its own (--benchmark_filter=ZoomedTreeMemory/36) for figures that an
//   earlier zoom does not lift.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <memory>

#include "family/familysection.h"
#include "family/familytree.h"
#include "family/familytreescreen.h"
#include "family/kinshipnaming.h"
#include "family/treefiles.h"
#include "platform/contentpaths.h"
#include "platform/coursekeyboard.h"
#include "platform/sounddevice.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

// `selected` is the number of the person the relation is counted from. Only the first person is
// added with 0 and no relation, since nobody is there yet to be related to. The name carries the
// count before the addition plus one, so the first is "Хүн 1".
void add(FamilyTree& tree, int selected, std::optional<Relation> relation, int birth) {
    NewPerson input{QStringLiteral("Хүн %1").arg(tree.personCount() + 1),
                    QString::number(birth),
                    {},
                    relation,
                    false,
                    {}};
    tree.AddPerson(input, selected, familyFolder());
}

// Four generations of fathers over the first person and his wife, their five
// children with spouses, grandchildren and great-grandchildren: 50 persons.
FamilyTree fiftyPersons() {
    FamilyTree tree;
    add(tree, 0, std::nullopt, 1950);      // 1
    add(tree, 1, Relation::Wife, 1952);    // 2
    add(tree, 1, Relation::Father, 1925);  // 3
    add(tree, 3, Relation::Wife, 1927);    // 4
    add(tree, 3, Relation::Father, 1900);  // 5
    add(tree, 5, Relation::Father, 1875);  // 6
    add(tree, 2, Relation::Father, 1926);  // 7
    add(tree, 7, Relation::Father, 1901);  // 8
    // Each turn adds a child and then the spouse. personCount() is read again after the child is
    // in, so it names that child: c = 0 gives son 9 and wife 10, c = 1 daughter 11 and husband 12.
    // Blood children thus get the odd numbers, which the next loops rely on.
    for (int c = 0; c < 5; ++c) {          // 9..18
        add(tree, 1, c % 2 ? Relation::Daughter : Relation::Son, 1972 + 2 * c);
        add(tree, tree.personCount(), c % 2 ? Relation::Husband : Relation::Wife, 1971 + 2 * c);
    }
    // Five parents with two children each, every child married, make 20 persons. The grandchildren
    // are 19, 21 and so on up to 37.
    for (int parent : {9, 11, 13, 15, 17}) {  // 19..38
        for (int g = 0; g < 2; ++g) {
            add(tree, parent, g ? Relation::Daughter : Relation::Son, 1995 + g * 3);
            add(tree, tree.personCount(), g ? Relation::Husband : Relation::Wife, 1994 + g);
        }
    }
    // The count is tested only before each pair. From 38 persons, the six parents 19 to 29 add
    // twelve and end at exactly 50.
    for (int parent = 19; tree.personCount() < 50; parent += 2) {  // 39..50
        add(tree, parent, Relation::Son, 2018);
        add(tree, parent, Relation::Daughter, 2020);
    }
    return tree;
}

void NameEveryPair50(benchmark::State& state) {
    const FamilyTree tree = fiftyPersons();
    const KinshipNaming naming(tree.kinshipFamily());
    int named = 0;
    // The table is new in each turn, so every fill starts from the same state. The counting below
    // is inside the timed loop too, and its 2,500 lookups are part of the result.
    for (auto _ : state) {
        TermTable terms;
        naming.fill(terms);
        benchmark::DoNotOptimize(terms);
        // Reset in each turn, so the counter reports the terms of one pass and not a sum over the
        // turns.
        named = 0;
        for (int a = 1; a <= 50; ++a) {
            for (int b = 1; b <= 50; ++b)
                named += terms.isEmpty(a, b) ? 0 : 1;
        }
    }
    state.counters["persons"] = tree.personCount();
    state.counters["terms"] = named;
}
BENCHMARK(NameEveryPair50)->Unit(benchmark::kMicrosecond);

// The fifty persons laid out eight to a row, saved as the pair "fifty" in
// `folder`; false with `error` set when it cannot be written.
bool saveFiftyPersons(const QString& folder, QString* error) {
    const FamilyTree tree = fiftyPersons();
    TreeFileContents contents;
    for (int i = 1; i <= tree.personCount(); ++i) {
        contents.persons.push_back(tree.person(i));
        PersonDetails details = tree.details(i);
        details.left = 20 + (i % 8) * 130;
        details.top = 20 + (i / 8) * 170;
        details.width = details.height = 100;
        contents.details.push_back(details);
    }
    return writeTreeFiles(folder + "/fifty", contents, error);
}

void OpenReadyShow50(benchmark::State& state) {
    MainWindow form;
    form.showOnScreen(true);
    QTemporaryDir saves;
    QString error;
    if (!saveFiftyPersons(saves.path(), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    FamilyTreeScreen screen(&form);
    for (auto _ : state) {
        if (!screen.openFrom(saves.path() + "/fifty1.chr")) {
            state.SkipWithError("the tree does not open");
            break;
        }
        screen.Ready();
        screen.ShowTerms(1);
        form.canvas()->grab();  // painted
        state.PauseTiming();
        screen.Back();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenReadyShow50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Resident memory of this process in MB, from /proc/self/status.
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    }
    return 0;
}

void ZoomedTreeMemory(benchmark::State& state) {
    MainWindow form;
    form.showOnScreen(true);
    QTemporaryDir saves;
    QString error;
    if (!saveFiftyPersons(saves.path(), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int sixes = 0;
    for (auto zoom = state.range(0); zoom > 1; zoom /= 6)
        ++sixes;
    FamilyTreeScreen screen(&form);
    if (!screen.openFrom(saves.path() + "/fifty1.chr")) {
        state.SkipWithError("the tree does not open");
        return;
    }
    form.canvas()->grab();
    const double before = residentMegabytes();
    double after = before;
    for (auto _ : state) {
        screen.Ready();
        for (int i = 0; i < sixes; ++i)
            screen.ZoomChanged(7);  // x6
        auto* area = form.canvas()->findChild<QScrollArea*>(QStringLiteral("ViewArea"));
        auto* first = form.canvas()->findChild<QWidget*>(QStringLiteral("Person1"));
        if (area && first) {
            const QPoint middle = first->geometry().center();
            area->ensureVisible(middle.x(), middle.y(), 100, 100);
        }
        form.canvas()->grab();  // painted
        after = residentMegabytes();
        state.PauseTiming();
        screen.Back();
        state.ResumeTiming();
    }
    state.counters["zoom"] = screen.zoomFactor();
    state.counters["rss_MB"] = after;
    state.counters["growth_MB"] = after - before;
}
BENCHMARK(ZoomedTreeMemory)
    ->Arg(1)
    ->Arg(36)
    ->Arg(1296)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while the QApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("TAVOLIN_CLASSROOM_BROADCAST", "127.255.255.255");
    QApplication app(argc, argv);
    SoundDevice::setSilent(true);
    ContentPaths::setCurrent(TAVOLIN_SAMPLE_COURSE);
    globals().programFolder = TAVOLIN_SAMPLE_COURSE;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
