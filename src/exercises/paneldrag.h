#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QTextEdit;
class QWidget;

namespace tavolin {

// Turns a mouse drag over the instruction panel's exercise text into a
// selection: a left press and release both at or after `selectableStart`
// (the text's first position) report the panel's selection [first, last]
// (0-based, inclusive). Drags that start or end in the instruction lines are
// ignored. The selection exercises attach it in Build and detach it in Release.
class PanelDrag : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(int first, int last)>;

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
