/*
 * Keeps two copies of the pupil's text in step: editor_ decides what a key press does to the text
 * and its gaps, and the edit_ widget repeats the change on screen. Build sets up the panel, then
 * the widget, then the exercise and its editor; key requests arrive through onRequest, and
 * GetScore grades from editor_ without reading the widget back. Release takes this down again and
 * also runs at the start of Build, so an empty editor_ marks the state without an exercise.
 */
#include "exercises/gaptext/gaptexttask.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

// The editor starts at this top plus the panel's height, so at 110 + 68 = 178 under an instruction
// of three lines.
constexpr int kPanelTop = 110;
constexpr int kEditorBottom = 500;

const QString kBuildMessage = QStringLiteral("DataBase not accesable");
const QString kScoreMessage = QStringLiteral("Database not accessable");

}  // namespace

GapTextTask::~GapTextTask() {
    // The widget's handler captures this, so the widget must not outlive the task. The QPointer
    // reads null once the widget is destroyed elsewhere, and deleting null does nothing.
    delete edit_.data();
}

QList<GapText::Gap> GapTextTask::gaps() const {
    return editor_ ? editor_->gaps() : QList<GapText::Gap>{};
}

void GapTextTask::Build(const ExerciseRecord& record) {
    // Must come first: createEditor overwrites edit_, which would leave the previous widget on the
    // canvas with nobody to delete it.
    Release();
    record_ = record;
    InstructionStyle style;
    style.splitAtAmpersand = false;
    const PanelLayout layout{kPanelTop, false, 0};
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kBuildMessage);
    const int panelHeight =
        loadInstructionPanel(host().instructionPanel(), record.Task, style, layout);
    // Waits for the panel, whose height is known only after its text has been laid out.
    createEditor(kPanelTop + panelHeight);
    if (!record.canRead(QStringLiteral("Vars"))) host().showMessage(kBuildMessage);
    // Both texts get one "\n" per line break, so that gap offsets counted in them are also
    // positions in the widget.
    exercise_.emplace(editorText(record.Vars), editorText(record.Answear), record.Score);
    editor_.emplace(*exercise_);
    showText();
    // An invalid exercise leaves with editorShown_ still false, which keeps ShowAll from showing
    // the widget later.
    if (!exercise_->isValid()) {
        host().showMessage(QStringLiteral("Неизвестный тип упражнения"));
        return;
    }
    edit_->setCaret(editor_->firstCaret());
    edit_->show();
    edit_->setFocus();
    editorShown_ = true;
}

void GapTextTask::createEditor(int top) {
    edit_ = new AnswerEdit(host().canvas());
    edit_->setObjectName(QStringLiteral("GapTextEditor"));
    edit_->placeBelowPanel(top, kEditorBottom);
    edit_->setCollapseSelectionOnMouseUp(true);
    edit_->setHandler(
        [this](AnswerEdit::Request what, const QString& text) { onRequest(what, text); });
}

// The text regular black with every gap's mark bold blue.
void GapTextTask::showText() {
    edit_->showPlainText(editor_->text());
    QTextCursor cursor(edit_->document());
    for (const GapText::Gap& gap : editor_->gaps()) {
        cursor.setPosition(gap.start);
        cursor.setPosition(gap.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(AnswerEdit::markFormat());
    }
    edit_->setCurrentCharFormat(AnswerEdit::plainFormat());
}

void GapTextTask::onRequest(AnswerEdit::Request what, const QString& text) {
    if (!editor_) return;
    const int caret = edit_->caret();
    switch (what) {
        case AnswerEdit::Request::Backspace:
            removeAt(editor_->backspace(caret));
            return;
        case AnswerEdit::Request::Delete:
            removeAt(editor_->deleteForward(caret));
            return;
        case AnswerEdit::Request::Text:
            // The caret is read anew for each character, since the one before may have moved it. A
            // space types nothing: it jumps to the position the editor names, or stays put when
            // that is negative. Unprintable characters such as tabs are dropped.
            for (QChar c : text) {
                if (c == QLatin1Char(' ')) {
                    if (const int next = editor_->space(edit_->caret()); next >= 0)
                        edit_->setCaret(next);
                } else if (c.isPrint()) {
                    typeCharacter(c);
                }
            }
            return;
    }
}

// The editor has taken the character out at `caretAfter`; the widget follows.
void GapTextTask::removeAt(int caretAfter) {
    // A negative position means that the editor changed nothing, so the widget must not change
    // either.
    if (caretAfter < 0) return;
    edit_->replace(caretAfter, caretAfter + 1, QString(), AnswerEdit::plainFormat());
}

void GapTextTask::typeCharacter(QChar c) {
    const qsizetype before = editor_->text().size();
    const int caretAfter = editor_->type(edit_->caret(), c);
    if (caretAfter < 0) return;
    // The character stands before the new caret and took the place of
    // whatever the editor removed for it (a star, three stops or nothing).
    const int from = caretAfter - 1;
    // Derived from the lengths: if the text had 10 characters before, 10 after means one was
    // replaced, 8 means three were, and 11 means none.
    const int removed = int(before - editor_->text().size()) + 1;
    edit_->replace(from, from + removed, QString(c), AnswerEdit::markFormat());
}

// A gap the pupil emptied after the last word of the text is never reached
// by the word check; it is still an unfilled gap, so it costs an error and
// its key is shown as missing.
GapResult GapTextTask::gradeWithEmptiedGaps() const {
    GapResult result = editor_->grade(*exercise_);
    const int checkedEnd = result.words.isEmpty() ? 0 : result.words.last().end;
    const QList<GapText::Gap>& gaps = editor_->gaps();
    int missed = 0;
    for (qsizetype g = 0; g < gaps.size() && g < result.gapRight.size(); ++g) {
        const GapText::Gap& gap = gaps[g];
        // Counts a gap only if it is not right, is empty and starts at or after the end of the
        // last checked word.
        if (result.gapRight[g] || gap.start != gap.end || gap.start < checkedEnd) continue;
        result.pupil.append(gap.key, RunStyle::Missing);
        ++missed;
    }
    if (missed > 0) {
        result.errors += missed;
        // The added errors can lower the grade: of 20 points, 7 errors leave 0.65 and grade 4, an
        // eighth leaves 0.60 and grade 3.
        const RatioGrade ratio = gradeByRatio(exercise_->points(), result.errors);
        result.grade = ratio.grade;
        result.estimateFailed = ratio.estimateFailed;
    }
    return result;
}

int GapTextTask::GetScore() {
    // Without a built exercise the answer is the lowest grade, and no result is shown.
    if (!editor_) return 2;
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kScoreMessage);
    if (!record_.canRead(QStringLiteral("Score"))) host().showMessage(kScoreMessage);
    const GapResult result = gradeWithEmptiedGaps();
    if (result.estimateFailed) host().showMessage(QStringLiteral("Error in calculate estimate"));
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void GapTextTask::Release() {
    // Deleting the widget also turns edit_ null, which HideAll and ShowAll test before using it.
    delete edit_.data();
    editorShown_ = false;
    editor_.reset();
    exercise_.reset();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void GapTextTask::HideAll() {
    host().instructionPanel()->hide();
    if (edit_) edit_->hide();
}

void GapTextTask::ShowAll() {
    host().instructionPanel()->show();
    // HideAll leaves editorShown_ alone, so this brings back just what Build had shown.
    if (edit_ && editorShown_) edit_->show();
}

}  // namespace tavolin
