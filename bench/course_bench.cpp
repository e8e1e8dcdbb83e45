// The grammar course's interactive steps (QT_QPA_PLATFORM=offscreen):
// - OpenTopic: in the course window of sub-part 1 on the sample course, from
//   choosing a topic in the tree to its theory page shown with the exercise
//   list under it;
// - GapTextBuildFillGrade30: a gap-text exercise of 30 gaps built on screen,
//   its answers typed into the gaps, graded and released;
// - GapTextGrade30: the grading of those 30 gaps alone, without the screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QStringList>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "course/coursewindow.h"
#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/gaptext/gaptext.h"
#include "exercises/gaptext/gaptexttask.h"
#include "exercises/instructionpanel.h"
#include "exercises/resultpanes.h"
#include "platform/contentpaths.h"
#include "platform/coursekeyboard.h"
#include "platform/picturebutton.h"
#include "platform/sounddevice.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/screen.h"

using namespace tavolin;

namespace {

// ---- The course window -----------------------------------------------------

// The main window on the sample course with the course window of sub-part 1
// on it, kept for the whole run (the main window is made once per program).
class CourseFixture {
  public:
    CourseFixture() {
        QDir::setCurrent(QStringLiteral(TAVOLIN_SAMPLE_COURSE));
        globals().programFolder = QDir::currentPath();
        ContentPaths::setCurrent(globals().programFolder);
        form_.FormCreate();
        form_.showOnScreen(true);
        topic_ = new CourseWindow(&form_, 1);
        switchScreen(topic_);
        QCoreApplication::processEvents();
        contents_ = form_.canvas()->findChild<PictureButton*>(QStringLiteral("ContentsButton"));
        list_ = form_.canvas()->findChild<QListWidget*>(QStringLiteral("ItemList"));
    }

    // The first topic of the tree that has practice exercises, or -1.
    int topicWithExercises() {
        for (QTreeWidgetItemIterator it(form_.TreeView1); *it; ++it) {
            const int node = (*it)->data(0, Qt::UserRole).toInt();
            if ((*it)->childCount() > 0) continue;
            open(node);
            const int count = exerciseCount();
            backToContents();
            if (count > 0) return node;
        }
        return -1;
    }

    // As the pupil does it: the topic chosen in the tree, then Enter.
    void open(int node) {
        QTreeWidget* tree = form_.TreeView1;
        tree->setCurrentItem(item(node));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(tree, &enter);
        QCoreApplication::processEvents();  // layout and paint of the page
    }

    void backToContents() {
        if (contents_) emit contents_->released(Qt::LeftButton, QPoint(1, 1));
        QCoreApplication::processEvents();
    }

    bool pageShown(int node) const {
        const QString page = QStringLiteral("/data/theory/%1_1.htm").arg(node);
        return form_.webBrowser->isVisible() &&
               form_.webBrowser->currentUrl().path().endsWith(page);
    }
    int exerciseCount() const { return list_ && list_->isVisible() ? list_->count() : 0; }
    bool ready() const { return contents_ && list_; }

  private:
    QTreeWidgetItem* item(int node) const {
        for (QTreeWidgetItemIterator it(form_.TreeView1); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toInt() == node) return *it;
        }
        return nullptr;
    }

    MainWindow form_;
    CourseWindow* topic_ = nullptr;  // the live screen owns it
    PictureButton* contents_ = nullptr;
    QListWidget* list_ = nullptr;
};

std::unique_ptr<CourseFixture> theWindow;  // gone before the QApplication

CourseFixture& courseWindow() {
    if (!theWindow) theWindow = std::make_unique<CourseFixture>();
    return *theWindow;
}

void OpenTopic(benchmark::State& state) {
    CourseFixture& window = courseWindow();
    const int node = window.ready() ? window.topicWithExercises() : -1;
    if (node < 0) {
        state.SkipWithError("the sample course has no topic with exercises in sub-part 1");
        return;
    }
    for (auto _ : state) {
        window.backToContents();
        QElapsedTimer clock;
        clock.start();
        window.open(node);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!window.pageShown(node) || window.exerciseCount() == 0) {
            state.SkipWithError("the topic did not open with its exercise list");
            break;
        }
    }
    state.counters["topic"] = node;
    state.counters["exercises"] = window.exerciseCount();
}
BENCHMARK(OpenTopic)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- The gap-text exercise -------------------------------------------------

const char* const kWords[] = {
    "үдэр",  "һургуули", "гэр",    "нүхэр", "ном",   "бэшэг", "хүбүүн", "басаган",
    "эжы",   "аба",      "аха",    "эгэшэ", "дүү",   "модон", "шулуун", "уһан",
    "гол",   "далай",    "уула",   "тала",  "морин", "үхэр",  "хонин",  "ямаан",
    "нохой", "миисгэй",  "шубуун", "сэсэг", "наран", "һара",
};
constexpr int kGaps = sizeof kWords / sizeof *kWords;

// Thirty sentences, five to a line, each with one word to fill.
struct GapExercise {
    ExerciseRecord record;
    QStringList answers;
};

GapExercise gapExercise() {
    GapExercise exercise;
    QString vars, key;
    for (int i = 0; i < kGaps; ++i) {
        const QString word = QString::fromUtf8(kWords[i]);
        const QString separator = i == 0       ? QString()
                                  : i % 5 == 0 ? QStringLiteral("\r\n")
                                               : QStringLiteral(" ");
        vars += separator + QStringLiteral("Энэ ... һайн.");
        key += separator + QStringLiteral("Энэ %1 һайн.").arg(word);
        exercise.answers << word;
    }
    ExerciseRecord& record = exercise.record;
    record.Num = 1;
    record.theme = QStringLiteral("1");
    record.exType = 2;
    record.Task = QStringLiteral("Үгэнүүдые гүйсэдхэгты.\r\n\r\n");
    record.Vars = vars + QStringLiteral("\r\n\r\n");
    record.Answear = key;
    record.Score = kGaps;
    return exercise;
}

// The course window as the exercise sees it; the result dialog returns at once.
class InstantHost : public TaskHost {
  public:
    InstantHost() : canvas_(std::make_unique<QWidget>()), panel_(new QTextEdit(canvas_.get())) {
        canvas_->resize(800, 600);
        panel_->hide();
        canvas_->show();
    }
    QWidget* canvas() const override { return canvas_.get(); }
    QTextEdit* instructionPanel() const override { return panel_; }
    void showResult(const PaneText&, const PaneText&, int) override {}
    void showMessage(const QString&) override { ++messages; }

    int messages = 0;

  private:
    std::unique_ptr<QWidget> canvas_;
    QTextEdit* panel_;
};

// Types the answers into the gaps; a space takes the caret to the next gap.
void typeAnswers(QWidget* editor, const QStringList& answers) {
    const QString typed = answers.join(QLatin1Char(' '));
    for (QChar c : typed) {
        QKeyEvent key(QEvent::KeyPress, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown,
                      Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &key);
    }
}

void GapTextBuildFillGrade30(benchmark::State& state) {
    const GapExercise exercise = gapExercise();
    InstantHost host;
    GapTextTask task(host);
    int grade = 0;
    for (auto _ : state) {
        task.Build(exercise.record);
        typeAnswers(task.answerEditor(), exercise.answers);
        grade = task.GetScore();
        task.Release();
    }
    if (grade != 5 || host.messages != 0)
        state.SkipWithError("the typed answers were not graded 5 without messages");
    state.counters["gaps"] = kGaps;
}
BENCHMARK(GapTextBuildFillGrade30)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void GapTextGrade30(benchmark::State& state) {
    const GapExercise exercise = gapExercise();
    const GapText text(editorText(exercise.record.Vars), editorText(exercise.record.Answear),
                       exercise.record.Score);
    if (!text.isValid() || text.gaps().size() != kGaps) {
        state.SkipWithError("the exercise does not have 30 gaps");
        return;
    }
    int grade = 0;
    for (auto _ : state) {
        const GapResult result = text.grade(exercise.answers);
        benchmark::DoNotOptimize(result.errors);
        grade = result.grade;
    }
    if (grade != 5) state.SkipWithError("the right answers were not graded 5");
    state.counters["gaps"] = kGaps;
}
BENCHMARK(GapTextGrade30)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A gap text of about `state.range(0)` characters with a gap every few
// words, graded with every gap answered: the time should grow with the size
// and no faster.
void GapTextGradeBySize(benchmark::State& state) {
    const qsizetype size = state.range(0);
    QString vars;
    QString key;
    QStringList answers;
    for (int word = 0; vars.size() < size; ++word) {
        const bool gap = word % 5 == 0;
        vars += gap ? QStringLiteral("... ,  ") : QStringLiteral("гэрэй   ");
        key += gap ? QStringLiteral("номой ,  ") : QStringLiteral("гэрэй   ");
        if (gap) answers << QStringLiteral("номой");
    }
    const GapText text(vars, key, 10);
    for (auto _ : state) {
        const GapResult result = text.grade(answers);
        benchmark::DoNotOptimize(result.errors);
    }
    state.SetComplexityN(size);
    state.counters["gaps"] = static_cast<double>(answers.size());
}
BENCHMARK(GapTextGradeBySize)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// Like BENCHMARK_MAIN, with the QApplication the screens need made first.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("TAVOLIN_CLASSROOM_BROADCAST", "127.255.255.255");
    QApplication app(argc, argv);
    SoundDevice::setSilent(true);
    CourseKeyboard::setBypass(true);  // the typed text arrives as it stands
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theWindow.reset();
    return 0;
}
