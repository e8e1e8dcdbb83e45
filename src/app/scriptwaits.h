#pragma once

#include <QString>
#include <QStringList>

namespace tavolin {

// The state a `waitfor` line waits for: a widget of one object name shown,
// hidden, enabled, disabled, or showing a text.
class WidgetCondition {
  public:
    enum class State { Shown, Hidden, Enabled, Disabled, TextIs, TextContains };

    // Parses what follows "waitfor": NAME [STATE] [MS]. A text ending in a
    // number needs MS after it. Returns false with `error` set when it cannot.
    static bool parse(const QString& arguments, WidgetCondition* condition, int* boundMs,
                      QString* error);

    // Whether some widget of the application is in the state (for Hidden:
    // no widget of that name is visible).
    bool holds() const;
    // What the widgets of that name show now, for a line that waited in vain.
    QString seen() const;

    QString name() const { return name_; }
    State state() const { return state_; }
    QString text() const { return text_; }

  private:
    QString name_;
    State state_ = State::Shown;
    QString text_;
};

// Whether the program has nothing left to do that a screen change needs:
// checked after every event posted so far has been handled, it asks that no
// single-shot timer is due within `kIdleTimerHorizonMs` and that no finite
// animation runs.
class IdleCheck {
  public:
    static constexpr int kIdleTimerHorizonMs = 2000;

    // Empty when idle, else what is still running.
    static QStringList busy();
};

constexpr int kDefaultWaitBoundMs = 10000;

}  // namespace tavolin
