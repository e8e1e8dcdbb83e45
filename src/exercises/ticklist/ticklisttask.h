#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"

class QCheckBox;
class QTextEdit;

namespace tavolin {

// The tick list exercise on screen (exType 9): the instruction in the panel
// and below it a scrolling list of numbered statements, each with a tick
// box; a click on a statement's text toggles its box. The check wants
// exactly the key's set of numbers.
class TickListTask : public QObject, public BaseTask {
  public:
    explicit TickListTask(TaskHost& host) : BaseTask(host) {}
    ~TickListTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    QScrollArea* scrollBox() const { return box_; }
    int statementCount() const { return int(ticks_.size()); }
    // Statement k (1-based): its tick box and its text.
    QCheckBox* tickBox(int k) const;
    QTextEdit* statement(int k) const;
    // What a mouse press on statement k's text does.
    void clickStatement(int k);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createBox(int top);
    int addStatement(QWidget* content, int k, const QString& text, int top);

    ExerciseRecord record_;
    QPointer<QScrollArea> box_;
    QList<QCheckBox*> ticks_;
    QList<QTextEdit*> statements_;
};

}  // namespace tavolin
