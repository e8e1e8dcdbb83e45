#pragma once

#include <QPointer>
#include <optional>

#include "exercises/answeredit.h"
#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/gaptext/gapeditor.h"
#include "exercises/gaptext/gaptext.h"

namespace tavolin {

// The gap-text exercise on screen (exType 2): the instruction in the panel
// and below it the text in an answer editor that takes typing only inside
// its gaps. The check grades the completed text word by word.
class GapTextTask : public BaseTask {
  public:
    explicit GapTextTask(TaskHost& host) : BaseTask(host) {}
    ~GapTextTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    // The answer editor while an exercise is built (nullptr otherwise).
    AnswerEdit* answerEditor() const { return edit_; }
    // The gap table as the editing has moved it.
    QList<GapText::Gap> gaps() const;

  private:
    void createEditor(int top);
    void showText();
    void onRequest(AnswerEdit::Request what, const QString& text);
    void typeCharacter(QChar c);
    void removeAt(int caretAfter);
    GapResult gradeWithEmptiedGaps() const;

    ExerciseRecord record_;
    std::optional<GapText> exercise_;
    std::optional<GapEditor> editor_;
    QPointer<AnswerEdit> edit_;
    bool editorShown_ = false;
};

}  // namespace tavolin
