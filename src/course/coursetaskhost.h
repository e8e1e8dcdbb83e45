#pragma once

#include <QColor>
#include <QTextCharFormat>
#include <functional>

#include "exercises/basetask.h"
#include "exercises/resultpanes.h"

namespace tavolin {

class MainWindow;
class ResultDialog;

// The course window's side of the exercise contract: exercises draw on the
// main window's canvas, use its RichEdit1 as their instruction panel, and
// show their results in the run's result dialog.
class CourseTaskHost : public TaskHost {
  public:
    // Whether the running item belongs to a control test (its verdict differs).
    using ControlItemQuery = std::function<bool()>;

    // The main window's canvas and RichEdit1, the run's result dialog, and
    // the `control` field of the record ADOTable1 stands on.
    explicit CourseTaskHost(MainWindow& form);
    CourseTaskHost(QWidget* canvas, QTextEdit* instructionPanel, ResultDialog* dialog,
                   ControlItemQuery isControlItem);

    QWidget* canvas() const override { return canvas_; }
    QTextEdit* instructionPanel() const override { return instructionPanel_; }

    // Enables and fills both panes, gives the verdict (text and sound) and
    // shows the dialog modally; the dialog clears itself when closed.
    void showResult(const PaneText& pupil, const PaneText& key, int grade) override;

    // A plain modal message box with an OK button.
    void showMessage(const QString& text) override;

  private:
    QWidget* canvas_;
    QTextEdit* instructionPanel_;
    ResultDialog* dialog_;
    ControlItemQuery isControlItem_;
};

// The colours of the result panes.
inline const QColor kWrongColour(240, 0, 0);
inline const QColor kMissingColour(0, 200, 0);

// How a run of a result pane is drawn: black, red, red underlined or green.
QTextCharFormat paneRunFormat(RunStyle style);

// Replaces the pane's text with the runs, each in its colour, in the
// course font; caret and selection at the start.
void fillResultPane(QTextEdit* pane, const PaneText& text);

}  // namespace tavolin
