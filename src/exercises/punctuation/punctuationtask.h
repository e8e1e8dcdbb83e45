#pragma once

#include <QPointer>
#include <optional>

#include "exercises/answeredit.h"
#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/punctuation/punctuationtext.h"

namespace tavolin {

// The punctuation exercise on screen (exType 15): the instruction in the
// panel and below it the text in an answer editor that takes only
// punctuation marks and spaces between words. The check compares the marks
// between the words with the key's.
class PunctuationTask : public BaseTask {
  public:
    explicit PunctuationTask(TaskHost& host) : BaseTask(host) {}
    ~PunctuationTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    // 0 without a result dialog when the words of the pupil's text and the
    // key do not agree ("Неизвестная ошибка"), or when there is no key.
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    // The answer editor while an exercise is built (nullptr otherwise).
    AnswerEdit* answerEditor() const { return edit_; }

  private:
    void createEditor(int top);
    void onRequest(AnswerEdit::Request what, const QString& text);
    void typeCharacter(QChar c);

    ExerciseRecord record_;
    std::optional<PunctuationText> exercise_;
    QPointer<AnswerEdit> edit_;
};

}  // namespace tavolin
