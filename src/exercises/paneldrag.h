#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QListWidget;
class QString;
class QTextEdit;
class QWidget;

namespace tavolin {

struct WordInf;

// Where the selection exercises put things: the instruction panel from y 100,
// at most 200 high, and the list of the pupil's choices 10 below it, from
// x 70, 660 wide, down to y 500.
struct SelectionLayout {
    static constexpr int kPanelTop = 100;
    static constexpr int kPanelCap = 200;
    static constexpr int kLeft = 70;
    static constexpr int kWidth = 660;
    static constexpr int kListGap = 10;
    static constexpr int kListBottom = 500;
};

// The list of the pupil's choices from `top` down to the layout's bottom,
// `width` wide, in the exercise font, shown.
QListWidget* createChoiceList(QWidget* canvas, const QString& name, int top, int width);

// Where the Vars text begins in a panel loaded from Task + Vars: after the
// Task text, whose first "&" the panel does not show.
int varsTextStart(const QString& task, int panelLength);

// Removes the panel's own (mouse) selection, keeping the caret.
void clearPanelSelection(QTextEdit* panel);

// A pupil's selection in the panel: bold underlined in the mark colour while
// it is the current one, regular black otherwise.
void showPanelSelection(QTextEdit* panel, const WordInf& selection, bool current);

// Turns a mouse drag over the instruction panel's exercise text into a
// selection: a left press and release both at or after `selectableStart`
// (the text's first position) report the panel's selection [first, last]
// (0-based, inclusive). Drags that start or end in the instruction lines are
// ignored. The selection exercises attach it in Build and detach it in Release.
class PanelDrag : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(int first, int last)>;

    // Makes the panel's text selectable with the mouse and reports every
    // drag from `selectableStart` on to `handler`.
    void attach(QTextEdit* panel, int selectableStart, Handler handler);
    void detach();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QTextEdit> panel_;
    QPointer<QWidget> viewport_;
    Handler handler_;
    int selectableStart_ = 0;
    bool pressedOnText_ = false;
};

}  // namespace tavolin
