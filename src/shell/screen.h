#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavolin {

class MainWindow;

// A screen of the course: builds its controls on the main window's canvas
// and frees them when it is deleted. One screen is alive at a time.
class ScreenObject : public QObject {
    Q_OBJECT

  public:
    explicit ScreenObject(MainWindow* form);
    ~ScreenObject() override;

    // Hides the screen's controls at once; the screen is deleted a moment later.
    void retire();

  protected:
    // Creates a control of the screen on the canvas; it lives as long as the screen.
    template <typename Widget>
    Widget* make() {
        auto* widget = new Widget(canvas());
        own(widget);
        return widget;
    }
    void own(QWidget* widget) { widgets_.append(widget); }
    QWidget* canvas() const;

    MainWindow* form_;

  private:
    QList<QPointer<QWidget>> widgets_;
};

// Makes `next` the live screen and deletes the one on show once the current
// event has been handled, so a screen may call this from its own handlers.
void switchScreen(ScreenObject* next);
ScreenObject* currentScreen();

}  // namespace tavolin
