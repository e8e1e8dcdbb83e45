/*
 * Moves a window with the left mouse button by filtering its events: a press notes where the
 * window was caught, and each move keeps that point under the pointer.
 */
#include "course/windowdrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace tavolin {

WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            dragging_ = mouse->button() == Qt::LeftButton;
            // Caught at (510, 320) with the window at (500, 300), the offset is (10, 20).
            if (dragging_) offset_ = mouse->globalPosition().toPoint() - window_->pos();
            return dragging_;
        }
        case QEvent::MouseMove:
            if (!dragging_) return false;
            window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - offset_);
            return true;
        case QEvent::MouseButtonRelease:
            if (!dragging_) return false;
            dragging_ = false;
            return true;
        // A window hidden during a drag may not get the release, and would otherwise follow the
        // pointer when shown again.
        case QEvent::Hide:
            dragging_ = false;
            return false;
        default:
            return false;
    }
}

}  // namespace tavolin
