/*
 * Tracks the screen on show and the widgets each screen owns, hiding the old screen at once but
 * leaving its deletion to the event loop.
 */
#include "shell/screen.h"

#include "shell/mainwindow.h"

namespace tavolin {
namespace {
QPointer<ScreenObject> gCurrent;
}

ScreenObject::ScreenObject(MainWindow* form) : form_(form) {}

ScreenObject::~ScreenObject() {
    // A widget already deleted elsewhere has turned its QPointer null, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& widget : widgets_)
        delete widget.data();
}

QWidget* ScreenObject::canvas() const {
    return form_->canvas();
}

void ScreenObject::retire() {
    for (const QPointer<QWidget>& widget : widgets_) {
        if (widget) widget->hide();
    }
}

void switchScreen(ScreenObject* next) {
    if (gCurrent && gCurrent != next) {
        gCurrent->retire();
        gCurrent->deleteLater();
    }
    gCurrent = next;
}

ScreenObject* currentScreen() {
    return gCurrent;
}

}  // namespace tavolin
