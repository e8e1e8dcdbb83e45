// The course window's runs of exercises and control tests: start, check, the storing of grades and
// the summing-up of a control test.
#include "course/coursewindow.h"

#include <QListWidget>
#include <QTextEdit>
#include <exception>

#include "classroom/reports.h"
#include "course/coursewindowlooks.h"
#include "course/resultdialog.h"
#include "exercises/basetask.h"
#include "exercises/controlsummary.h"
#include "exercises/exerciserecord.h"
#include "exercises/recordcheck.h"
#include "platform/tabledataset.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {

using namespace coursewindow;

// Ends the running exercise, if there is one. running_ is cleared before Release(), so a call that
// comes back here meanwhile returns at once. The object itself stays in Tasks for the next run.
void CourseWindow::releaseExercise() {
    if (!running_) return;
    if (form_->RichEdit1->isVisible()) form_->RichEdit1->setFocus();
    BaseTask* task = running_;
    running_ = nullptr;
    task->Release();
}

// Moves the table and ExerciseIndex together, then starts the item. The two must stay in step,
// since the grade is filed under the index while the exercise is read from the record.
void CourseWindow::startChosenItem(TopicEvent event, int chosen, int fromPage) {
    TableDataset& table = *form_->ADOTable1;
    int index = ExerciseIndex;
    switch (event) {
        case TopicEvent::NextButton:
            table.next();
            index = ExerciseIndex + 1;
            break;
        case TopicEvent::PreviousButton:
            table.prior();
            index = ExerciseIndex - 1;
            break;
        // Relies on the table already being filtered to the control items.
        case TopicEvent::ControlTab:
            table.first();
            index = 0;
            break;
        default:
            if (fromPage == 1) showPracticePage();
            ItemList->hide();
            // With no choice (-1) the first item is taken. A choice of 2 moves two records on from
            // the first, and its result is later stored as number 3.
            index = qMax(0, chosen);
            table.first();
            table.moveBy(index);
            break;
    }
    ExerciseIndex = index;
    StartItem();
}

// Builds the exercise from the current record and returns true, or returns false with running_
// untouched when the record cannot be used.
bool CourseWindow::StartItem() {
    QTextEdit* panel = form_->RichEdit1;
    panel->clear();
    setBackgroundColour(panel, kPanelColour, false);
    panel->show();
    panel->raise();
    startTime_.start();
    runningUngraded_ = false;
    const ExerciseRecord record = ExerciseRecord::read(*form_->ADOTable1);
    const int type = record.exType;
    // The range is tested before Tasks is indexed; an entry may also be null, and both cases are
    // reported as an unknown type.
    BaseTask* task = type >= kFirstType && type <= kLastType ? Tasks[type].get() : nullptr;
    const RecordCheck::Problem problem = RecordCheck::check(record);
    if (!task || problem != RecordCheck::Problem::None) {
        // No exercise can be built from this record: the pupil is told, and
        // the item counts as done without a grade so that next goes on.
        runningUngraded_ = true;
        Grades.unset(ExerciseIndex);
        panel->hide();
        ShowMsgWnd(task ? RecordCheck::message(problem) : unknownTypeMessage(type), kAttention, 1);
        const int m = state_.mode();
        // Mode 10 becomes 11, 14 becomes 15 and the rest become 4, so each kind of run goes on
        // along its own path after the skipped item.
        state_.reset(m == 10 ? 11 : m == 14 ? 15 : 4, state_.page(), state_.rolled());
        return false;
    }
    // Set before Build(), so that anything Build() sets off already finds this exercise as the
    // running one.
    running_ = task;
    task->Build(record);
    return true;
}

// Grades the running exercise, stores the grade and moves the run on. The time is read first, so
// that scoring and messages do not add to it.
void CourseWindow::CheckItem() {
    const qint64 elapsed = startTime_.isValid() ? startTime_.elapsed() : 0;
    BaseTask* task = running_;
    // A second check without a new start finds no exercise and grades nothing.
    if (!task) return;
    int grade = 2;
    try {
        grade = task->GetScore();
    } catch (const std::exception&) {
        host_->showMessage(QStringLiteral("Getscore raised exception."));
        grade = 2;
    }
    // Only after GetScore(), which needs the exercise still in place, and before the panel is
    // cleared for what follows.
    releaseExercise();
    Grades.set(ExerciseIndex, grade);
    QTextEdit* panel = form_->RichEdit1;
    panel->show();
    panel->clear();
    panel->resize(500, 80);
    bool ok = false;
    const bool control = form_->ADOTable1->asInt(QStringLiteral("control"), &ok) != 0;
    // Stored numbers count from 1, so the item at index 0 is filed as number 1.
    const StoreOutcome outcome = StoreResult(control, ExerciseIndex + 1, grade);
    if (outcome.stored()) {
        classroom::GradeReport report;
        report.number = ExerciseIndex + 1;
        report.control = control;
        report.subPart = SubPart;
        report.topic = runTopic_;
        report.grade = grade;
        report.elapsedMs = elapsed;
        classroom::reportGrade(report);
    } else {
        ShowMsgWnd(notStoredMessage(outcome), kAttention, 1);
    }
    // The run goes on even when the grade could not be stored; Grades has it already, so the
    // summary still counts it.
    handle(TopicEvent::NextButton);
}

StoreOutcome CourseWindow::StoreResult(bool control, int number, int grade) {
    ResultEntry entry;
    entry.subPart = SubPart;
    // runTopic_ is negative when no exercise filter is in force; the topic on screen is used then.
    entry.topic = runTopic_ >= 0 ? runTopic_ : Topic;
    entry.control = control;
    entry.number = number;
    entry.grade = grade;
    return storeResult(*form_->usrtable, globals().signedIn, entry);
}

void CourseWindow::summarizeControl() {
    form_->RichEdit1->clear();
    // The tavolin:: prefix is required: inside the class the plain name finds this method and not
    // the free function.
    const ControlSummary summary =
        tavolin::summarizeControl(Grades.upTo(ExerciseIndex), systemRandom());
    // The average and the sound are kept before the dialog and the player are tried, so they are
    // set even when either is absent.
    ControlAverage = summary.average;
    lastSummarySound_ = summary.sound;
    if (ResultDialog* dialog = resultDialog()) {
        dialog->Clear();
        dialog->setPanesEnabled(false);
        dialog->showGradePicture(summary.average);
        dialog->setVerdictText(summary.verdict);
        dialog->showModeless();
    }
    if (SoundPlayerWindow* player = soundPlayerWindow(); player && player->SoundPlayer)
        player->SoundPlayer->PlayFile(summary.sound);
    classroom::reportControlAverage(summary.average);
}

}  // namespace tavolin
