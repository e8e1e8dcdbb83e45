#pragma once

#include <QString>

class QTextEdit;
class QWidget;

namespace tavolin {

class PaneText;
struct ExerciseRecord;

// What an exercise on screen needs of the course window: the canvas it
// draws its controls on, the instruction panel (the main window's
// RichEdit1), the result dialog and the plain messages of the types.
class TaskHost {
  public:
    virtual ~TaskHost() = default;

    virtual QWidget* canvas() const = 0;
    virtual QTextEdit* instructionPanel() const = 0;

    // Fills the result dialog with the pupil's answer (left) and the key
    // (right), gives the verdict for `grade` (text and sound) and shows the
    // dialog modally; returns when the pupil has closed it.
    virtual void showResult(const PaneText& pupil, const PaneText& key, int grade) = 0;

    // A plain modal message with an OK button ("Database not accessable", ...).
    virtual void showMessage(const QString& text) = 0;
};

// One exercise type on screen. The course window keeps one object of each
// type for its whole life: Build for every exercise opened, then GetScore
// and Release, or Release alone; HideAll/ShowAll while the topic tree is
// rolled over the exercise. Every Build starts from scratch and every
// Release returns to a blank state (and leaves the instruction panel
// neutral: empty, regular black text, no scroll bars).
class BaseTask {
  public:
    explicit BaseTask(TaskHost& host) : host_(host) {}
    virtual ~BaseTask() = default;
    BaseTask(const BaseTask&) = delete;
    BaseTask& operator=(const BaseTask&) = delete;

    virtual void Build(const ExerciseRecord& record) = 0;
    virtual void Release() = 0;
    // Compares the pupil's work with the key, shows the result dialog and
    // returns the grade: 2..5 (1 or 0 only in the error cases of a type).
    virtual int GetScore() = 0;
    virtual void HideAll() = 0;
    virtual void ShowAll() = 0;

  protected:
    TaskHost& host() const { return host_; }

  private:
    TaskHost& host_;
};

}  // namespace tavolin
