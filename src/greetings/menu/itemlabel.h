#pragma once

#include <QLabel>

namespace tavolin::greetings {

// An item of a menu panel: light text on the panel; while the pointer is
// over it (when it reacts at all) black text on amber. It acts on the mouse
// button's release.
class ItemLabel : public QLabel {
    Q_OBJECT

  public:
    ItemLabel(QWidget* parent, int tag, const QString& caption, bool heading, bool reacts);

    int tag() const { return tag_; }
    bool reacts() const { return reacts_; }

  signals:
    void released();
    void left();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showLit(bool lit);

    int tag_;
    bool reacts_;
    bool down_ = false;
};

}  // namespace tavolin::greetings
