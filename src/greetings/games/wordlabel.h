#pragma once

#include <QLabel>

namespace tavolin {

// A word label of the word games: red while the pointer is over it, black
// otherwise; a click answers in a test, a double click says the word.
class WordLabel : public QLabel {
    Q_OBJECT

  public:
    WordLabel(QWidget* parent, int number);
    int number() const { return number_; }

  signals:
    void entered();
    void left();
    void clicked();
    void doubleClicked();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void setTextColour(const QColor& colour);

    int number_;
    bool pressed_ = false;
};

// A word as a label shows it: the course's line breaks ("\r", "\r\n") as
// new lines.
QString shownWord(QString word);

}  // namespace tavolin
