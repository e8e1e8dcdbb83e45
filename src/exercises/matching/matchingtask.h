#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/matching/matching.h"

class QTextEdit;

namespace tavolin {

// The matching exercise on screen (exType 4): numbered questions in a
// scrolling box on the left, lettered options on the right. A press on a
// question makes it current (framed and highlighted); a press on an option
// chooses it for the current question or takes it back. The letters chosen
// are shown in brackets under each question.
class MatchingTask : public QObject, public BaseTask {
  public:
    explicit MatchingTask(TaskHost& host) : BaseTask(host) {}
    ~MatchingTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    QScrollArea* questionBox() const { return questionBox_; }
    QScrollArea* optionBox() const { return optionBox_; }
    // Question q and option j (1-based), and the bracket label under q.
    QTextEdit* question(int q) const;
    QTextEdit* option(int j) const;
    QLabel* bracketLabel(int q) const;
    const Matching& matching() const { return matching_; }

    // What a mouse press on question q or option j does.
    void pickQuestion(int q);
    void clickOption(int j);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QScrollArea* createBox(int left, int top, int height);
    void addQuestions(const QStringList& texts);
    void addOptions(const QStringList& texts);
    void showCurrent(int q, bool current);
    void showOption(int j, bool chosen);
    void updateLabel(int q);

    ExerciseRecord record_;
    Matching matching_;
    QPointer<QScrollArea> questionBox_;
    QPointer<QScrollArea> optionBox_;
    QList<QTextEdit*> questions_;
    QList<QLabel*> labels_;
    QList<QTextEdit*> options_;
};

}  // namespace tavolin
