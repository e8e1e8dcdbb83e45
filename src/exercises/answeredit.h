#pragma once

#include <QTextEdit>
#include <functional>

class QTextCharFormat;

namespace tavolin {

// The answer editor of the text exercises: a rich edit whose text changes
// only through its exercise's rules. Keys that would edit the text, text an
// input method commits, pastes and drops all reach the exercise as requests;
// moving the caret and copying work as usual. The editor stays writable so
// that the course keyboard translates keys before they arrive here.
class AnswerEdit : public QTextEdit {
    Q_OBJECT

  public:
    enum class Request { Backspace, Delete, Text };
    using Handler = std::function<void(Request, const QString& text)>;

    // Panel colour, no border, vertical scroll bar, the course font (12 pt)
    // in black; hidden until the exercise shows it.
    explicit AnswerEdit(QWidget* parent);

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Mouse-up drops the selection, so that typing never replaces one.
    void setCollapseSelectionOnMouseUp(bool on) { collapseOnMouseUp_ = on; }

    // The text exercises' looks: the course font regular black, and bold in
    // the mark colour (the gaps).
    static QTextCharFormat plainFormat();
    static QTextCharFormat markFormat();

    // Under the instruction panel: from `top` down to `bottom`, 660 wide at x 70.
    void placeBelowPanel(int top, int bottom);
    // The whole text replaced by `text`, regular black, and typing goes on in that look.
    void showPlainText(const QString& text);

    int caret() const { return textCursor().position(); }
    void setCaret(int position);
    // Replaces [from, to) with `text` in `format`; the caret ends after it.
    void replace(int from, int to, const QString& text, const QTextCharFormat& format);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
    void insertFromMimeData(const QMimeData*) override {}

  private:
    void request(Request what, const QString& text = {});

    Handler handler_;
    bool collapseOnMouseUp_ = false;
};

}  // namespace tavolin
