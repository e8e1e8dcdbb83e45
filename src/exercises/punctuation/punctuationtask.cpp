/*
 * Connects the instruction panel, the answer editor and PunctuationText, which holds the editing
 * rules and the grading. Build fills the panel, then creates the exercise and the editor below it.
 * From then on the editor sends its requests to onRequest, which changes the text only where the
 * rules allow, and GetScore grades whatever the editor holds at that moment. The exercise and the
 * editor belong together and last until Release, which Build also calls first.
 */
#include "exercises/punctuation/punctuationtask.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 100;
constexpr int kEditorBottom = 410;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");
const QString kUnknownError = QStringLiteral("Неизвестная ошибка");

}  // namespace

PunctuationTask::~PunctuationTask() {
    // The QPointer is null if the editor has already been destroyed elsewhere, so it is not
    // deleted twice.
    delete edit_.data();
}

void PunctuationTask::Build(const ExerciseRecord& record) {
    Release();
    record_ = record;
    InstructionStyle style;
    style.splitAtAmpersand = false;
    const PanelLayout layout{kPanelTop, true, 0};
    // An unreadable field is reported, but building goes on with the value the record holds.
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kDatabaseMessage);
    const int panelHeight =
        loadInstructionPanel(host().instructionPanel(), record.Task, style, layout);
    if (!record.canRead(QStringLiteral("Vars"))) host().showMessage(kDatabaseMessage);
    exercise_.emplace(editorText(record.Vars), editorText(record.Answear), record.Score);
    // The editor starts where the loaded panel ends: a panel 120 high gives a top of 220.
    createEditor(kPanelTop + panelHeight);
    edit_->showPlainText(exercise_->text());
    edit_->setCaret(0);
    edit_->show();
    edit_->setFocus();
}

void PunctuationTask::createEditor(int top) {
    edit_ = new AnswerEdit(host().canvas());
    edit_->setObjectName(QStringLiteral("PunctuationEditor"));
    edit_->placeBelowPanel(top, kEditorBottom);
    edit_->setHandler(
        [this](AnswerEdit::Request what, const QString& text) { onRequest(what, text); });
}

void PunctuationTask::onRequest(AnswerEdit::Request what, const QString& text) {
    // Nothing is typed over or deleted from a selection.
    if (!exercise_ || edit_->textCursor().hasSelection()) return;
    const int caret = edit_->caret();
    const QString current = edit_->toPlainText();
    switch (what) {
        case AnswerEdit::Request::Backspace:
            if (PunctuationText::mayBackspace(current, caret))
                edit_->replace(caret - 1, caret, QString(), AnswerEdit::plainFormat());
            return;
        case AnswerEdit::Request::Delete:
            if (PunctuationText::mayDelete(current, caret))
                edit_->replace(caret, caret + 1, QString(), AnswerEdit::plainFormat());
            return;
        case AnswerEdit::Request::Text:
            // Each character is judged alone against the text as it stands by then, so a refused
            // one does not stop those after it: of ",a" the comma can go in while the letter is
            // dropped.
            for (QChar c : text)
                typeCharacter(c);
            return;
    }
}

// A change stands only when it leaves a mark or a space before the caret, so
// letters, digits and line breaks never get in.
void PunctuationTask::typeCharacter(QChar c) {
    const int caret = edit_->caret();
    QString changed = edit_->toPlainText();
    // keepsChange accepts every space, so the rule against splitting a word has to be applied
    // before it.
    if (c == QLatin1Char(' ') && !PunctuationText::mayTypeSpace(changed, caret)) return;
    // The change is tried on a copy; the editor is touched only once it has passed. The new
    // character ends up before caret + 1, which is where keepsChange looks.
    changed.insert(caret, c);
    if (!PunctuationText::keepsChange(changed, caret + 1)) return;
    edit_->replace(caret, caret, QString(c), AnswerEdit::plainFormat());
}

int PunctuationTask::GetScore() {
    if (!exercise_) return 2;
    const bool keyRead = record_.canRead(QStringLiteral("Answear"));
    if (!keyRead) host().showMessage(kDatabaseMessage);
    if (!record_.canRead(QStringLiteral("Score"))) host().showMessage(kDatabaseMessage);
    // Without a key the walk would compare nothing and find no error: the
    // exercise cannot be graded, which is the type's error case.
    if (exercise_->key().trimmed().isEmpty()) {
        // An unreadable key has already been reported above, so only a readable but blank one gets
        // this message.
        if (keyRead) host().showMessage(kUnknownError);
        return 0;
    }
    const PunctuationResult result = exercise_->grade(edit_->toPlainText());
    if (result.wordsDisagree) {
        host().showMessage(kUnknownError);
        return 0;
    }
    // This message does not stop the grading: the result is still shown and returned.
    if (result.estimateFailed) host().showMessage(QStringLiteral("Error in calculate estimate"));
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void PunctuationTask::Release() {
    // Deleting the editor also clears the QPointer, which is what HideAll and ShowAll test.
    delete edit_.data();
    exercise_.reset();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void PunctuationTask::HideAll() {
    host().instructionPanel()->hide();
    if (edit_) edit_->hide();
}

void PunctuationTask::ShowAll() {
    host().instructionPanel()->show();
    if (edit_) edit_->show();
}

}  // namespace tavolin
