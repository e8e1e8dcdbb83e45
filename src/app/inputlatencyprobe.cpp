/*
 * Times one input at a time from an application-wide event filter: the first key or mouse press
 * starts the clock, and the event dispatcher's aboutToBlock signal ends the measure and prints it.
 * The waiting flag links the two, so a wake-up with no input behind it prints nothing. The filter
 * only looks on, and events reach their receivers as before.
 */
#include "app/inputlatencyprobe.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace tavolin {

void InputLatencyProbe::attachIfRequested(QWidget* canvas) {
    if (!qEnvironmentVariableIsSet("TAVOLIN_INPUT_PROBE")) return;
    auto* probe = new InputLatencyProbe(canvas);
    qApp->installEventFilter(probe);
    // Nothing left to do before waiting: the answer is complete. (A nested
    // processEvents() does not wait, so it does not end the measure early.)
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, probe,
            &InputLatencyProbe::report);
}

InputLatencyProbe::InputLatencyProbe(QWidget* canvas) : QObject(canvas), canvas_(canvas) {}

bool InputLatencyProbe::eventFilter(QObject* watched, QEvent* event) {
    // The QWindow gets a press before any widget does and is passed over here; the flag keeps the
    // same press, offered on to parent widgets, from restarting the clock.
    if (!waiting_ && watched->isWidgetType()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = canvas_->mapFromGlobal(
                static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            what_ = QStringLiteral("press %1,%2").arg(at.x()).arg(at.y());
            waiting_ = true;
        } else if (event->type() == QEvent::KeyPress) {
            what_ = QStringLiteral("key ") +
                    QKeySequence(static_cast<QKeyEvent*>(event)->key()).toString();
            waiting_ = true;
        }
        if (waiting_) clock_.start();
    }
    return QObject::eventFilter(watched, event);
}

void InputLatencyProbe::report() {
    if (!waiting_) return;
    waiting_ = false;
    std::fprintf(stderr, "input-done %s ms=%.2f\n", qPrintable(what_),
                 double(clock_.nsecsElapsed()) / 1e6);
    std::fflush(stderr);
}

}  // namespace tavolin
