// The literature reader's steps on a long text (QT_QPA_PLATFORM=offscreen):
// - OpenText50KB: from choosing a title in the tree (Enter) to its page of
//   50 KB shown in the web view;
// - HighlightWord200: the search of a word found 200 times in that page,
//   every occurrence highlighted and the panel closed;
// - TreeAtTheLimit: a section whose tree file is as large as a course text
//   file may be (one line of it, or lines of two levels), from the section
//   button until the tree shows; and one far beyond the limit, refused.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/sounddevice.h"
#include "platform/textcodec.h"
#include "platform/webview.h"
#include "readers/literaturereader.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/screen.h"

using namespace tavolin;

namespace {

const QString kWord = QStringLiteral("үнеэн");
constexpr int kOccurrences = 200;
constexpr int kPageBytes = 50 * 1024;

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
}

// About 50 KB in the course code page, the word in every other paragraph.
QByteArray longText() {
    const QString filler = QStringLiteral(
        "Хээрэ тала дээгүүр һалхин һэбшэнэ, малшад адуугаа хуряажа, гэр тээшээ бусана. ");
    QString body;
    int placed = 0;
    for (int paragraph = 0; text::encode(body)->size() < kPageBytes - 400; ++paragraph) {
        body += QStringLiteral("<p>") + filler + filler;
        if (placed < kOccurrences && paragraph % 2 == 0) {
            body += kWord + QStringLiteral(" ");
            ++placed;
        }
        body += filler + QStringLiteral("</p>\r\n");
    }
    while (placed < kOccurrences) {
        body += QStringLiteral("<p>") + kWord + QStringLiteral("</p>\r\n");
        ++placed;
    }
    return *text::encode(QStringLiteral("<html><body><h1>Урта текст</h1>\r\n") + body +
                         QStringLiteral("</body></html>\r\n"));
}

// The main window on a program folder of one section: a group and the long
// text under it, kept for the whole run.
class ReaderWindow {
  public:
    ReaderWindow() {
        const QString folder = dir_.path();
        writeFile(folder + "/data/uran/1.sav", "Group\r\n\tText\r\n");
        page_ = longText();
        writeFile(folder + "/data/uran/1/1.htm", page_);
        // Section 2: one title as long as a tree file may be; section 3: as
        // many short titles as fit; section 4: a file far beyond the limit.
        writeFile(folder + "/data/uran/2.sav", QByteArray(coursefile::kTextLimit, '\xc0'));
        QByteArray lines;
        while (lines.size() + 8 <= coursefile::kTextLimit)
            lines += "\xc0\xc0\r\n\t\xc1\r\n";
        writeFile(folder + "/data/uran/3.sav", lines);
        writeFile(folder + "/data/uran/4.sav", QByteArray(64 * coursefile::kTextLimit, '\xc0'));
        globals().programFolder = folder;
        ContentPaths::setCurrent(folder);
        form_.FormCreate();
        form_.showOnScreen(true);
        reader_ = new LiteratureReader(&form_, 1);
        switchScreen(reader_);
        QCoreApplication::processEvents();
        form_.TreeView1->expandAll();
    }

    int pageBytes() const { return static_cast<int>(page_.size()); }

    void openText() {
        QTreeWidget* tree = form_.TreeView1;
        tree->setCurrentItem(*QTreeWidgetItemIterator(tree, QTreeWidgetItemIterator::NoChildren));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(tree, &enter);
        show();
    }

    void closeText() {
        form_.webBrowser->navigate(QStringLiteral("about:blank"));
        show();
    }

    bool textShown() const {
        return reader_->openNode() == 1 && form_.webBrowser->pageText().contains(kWord);
    }

    // From the section button until the section's tree shows; its size.
    int switchTo(int section) {
        reader_->switchSection(section);
        show();
        return form_.TreeView1->topLevelItemCount();
    }

    void openSearch() {
        reader_->openSearchPanel();
        show();
    }

    int highlight() {
        const int found = reader_->search(kWord);
        show();
        return found;
    }

  private:
    void show() {
        QCoreApplication::processEvents();
        form_.webBrowser->repaint();
    }

    QTemporaryDir dir_;
    QByteArray page_;
    MainWindow form_;
    LiteratureReader* reader_ = nullptr;  // the live screen owns it
};

std::unique_ptr<ReaderWindow> theWindow;  // gone before the QApplication

ReaderWindow& readerWindow() {
    if (!theWindow) theWindow = std::make_unique<ReaderWindow>();
    return *theWindow;
}

void OpenText50KB(benchmark::State& state) {
    ReaderWindow& window = readerWindow();
    for (auto _ : state) {
        window.closeText();
        QElapsedTimer clock;
        clock.start();
        window.openText();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!window.textShown()) {
            state.SkipWithError("the text did not open");
            break;
        }
    }
    state.counters["bytes"] = window.pageBytes();
}
BENCHMARK(OpenText50KB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void HighlightWord200(benchmark::State& state) {
    ReaderWindow& window = readerWindow();
    window.openText();
    int found = 0;
    for (auto _ : state) {
        window.openSearch();  // reloads the page, clearing the last highlights
        QElapsedTimer clock;
        clock.start();
        found = window.highlight();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (found != kOccurrences) {
            state.SkipWithError("the word was not found 200 times");
            break;
        }
    }
    state.counters["found"] = found;
}
BENCHMARK(HighlightWord200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void TreeAtTheLimit(benchmark::State& state) {
    ReaderWindow& window = readerWindow();
    const int section = static_cast<int>(state.range(0));
    int titles = 0;
    for (auto _ : state) {
        window.switchTo(1);
        QElapsedTimer clock;
        clock.start();
        titles = window.switchTo(section);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["titles"] = titles;
}
// 2: one long title; 3: lines of two levels; 4: a file beyond the limit, refused.
BENCHMARK(TreeAtTheLimit)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// Like BENCHMARK_MAIN, with the QApplication the screens need made first.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("TAVOLIN_CLASSROOM_BROADCAST", "127.255.255.255");
    QApplication app(argc, argv);
    SoundDevice::setSilent(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theWindow.reset();
    return 0;
}
