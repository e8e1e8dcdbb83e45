/*
 * Answers the two questions a waiting script line asks: whether a named widget is in a given
 * state, and whether the application still has short timers or animations running. parse() turns
 * the line's arguments into a condition and a time bound; the caller then polls holds() and, when
 * time runs out, puts seen() into its message. Nothing is cached between polls: widgets, timers
 * and animations are looked up afresh each time, so ones created or deleted during the wait are
 * taken into account.
 */
#include "app/scriptwaits.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include "app/widgetdump.h"

namespace tavolin {
namespace {

constexpr int kSeenTextChars = 80;

// Object names need not be unique, and hidden widgets are included, so callers must cope with
// none, one or several.
QList<const QWidget*> widgetsNamed(const QString& name) {
    QList<const QWidget*> found;
    for (const QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name) found.append(w);
    }
    return found;
}

bool parseState(const QString& word, WidgetCondition::State* state) {
    static const QList<QPair<QString, WidgetCondition::State>> states = {
        {QStringLiteral("shown"), WidgetCondition::State::Shown},
        {QStringLiteral("hidden"), WidgetCondition::State::Hidden},
        {QStringLiteral("enabled"), WidgetCondition::State::Enabled},
        {QStringLiteral("disabled"), WidgetCondition::State::Disabled}};
    for (const auto& [spelling, value] : states) {
        if (word == spelling) {
            *state = value;
            return true;
        }
    }
    return false;
}

// Keeps a message on one line and short: line feeds become a visible \n first, and the result is
// then cut to 80 characters.
QString quoted(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (text.size() > kSeenTextChars) text = text.left(kSeenTextChars) + QStringLiteral("…");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

// "save enabled 500" gives Enabled within 500 ms, and "save 500" gives Shown within 500 ms. On
// failure the condition may be partly filled, so it must not be used then.
bool WidgetCondition::parse(const QString& arguments, WidgetCondition* condition, int* boundMs,
                            QString* error) {
    static const QRegularExpression nameAndRest(QStringLiteral("^(\\S+)\\s*(.*)$"));
    // A number after the state is the bound; so is a number alone.
    static const QRegularExpression stateAndBound(QStringLiteral("^(?:(.*\\S)\\s+)?(\\d+)$"));
    const auto nameMatch = nameAndRest.match(arguments.trimmed());
    if (!nameMatch.hasMatch()) {
        *error = QStringLiteral(
            "expected: waitfor NAME [shown|hidden|enabled|disabled|text=TEXT|"
            "contains=TEXT] [MS]");
        return false;
    }
    condition->name_ = nameMatch.captured(1);
    QString rest = nameMatch.captured(2);
    *boundMs = kDefaultWaitBoundMs;
    // The bound comes off before the state is read. It has to stand apart: "text=Sum 12" waits 12
    // ms for "Sum", while "text=12" has no space before the number and waits for the text "12".
    if (const auto boundMatch = stateAndBound.match(rest); boundMatch.hasMatch()) {
        *boundMs = boundMatch.captured(2).toInt();
        rest = boundMatch.captured(1);
    }
    if (rest.startsWith(QLatin1String("text="))) {
        condition->state_ = State::TextIs;
        condition->text_ = rest.mid(5);
    } else if (rest.startsWith(QLatin1String("contains="))) {
        condition->state_ = State::TextContains;
        condition->text_ = rest.mid(9);
    } else if (rest.isEmpty()) {
        condition->state_ = State::Shown;
    } else if (!parseState(rest, &condition->state_)) {
        *error = QStringLiteral("unknown state %1").arg(rest);
        return false;
    }
    return true;
}

bool WidgetCondition::holds() const {
    const QList<const QWidget*> widgets = widgetsNamed(name_);
    // With no widget of that name none_of is true, so one that was deleted or not yet made counts
    // as hidden. The other states use any_of, which is false for an empty list, and so wait for
    // the widget to appear.
    if (state_ == State::Hidden) {
        return std::none_of(widgets.begin(), widgets.end(),
                            [](const QWidget* w) { return w->isVisible(); });
    }
    return std::any_of(widgets.begin(), widgets.end(), [this](const QWidget* w) {
        // Visibility comes first for the remaining states: a disabled widget on a hidden page does
        // not satisfy "disabled". Shown needs nothing more and takes the default branch.
        if (!w->isVisible()) return false;
        switch (state_) {
            case State::Enabled:
                return w->isEnabled();
            case State::Disabled:
                return !w->isEnabled();
            case State::TextIs:
                return shownText(w) == text_;
            case State::TextContains:
                return shownText(w).contains(text_);
            default:
                return true;
        }
    });
}

// Lists all widgets of the name, since holds() may have looked at several, for example: save:
// hidden; shown, enabled, text "OK".
QString WidgetCondition::seen() const {
    const QList<const QWidget*> widgets = widgetsNamed(name_);
    if (widgets.isEmpty()) return QStringLiteral("no widget named %1").arg(name_);
    QStringList states;
    for (const QWidget* w : widgets) {
        if (!w->isVisible()) {
            states.append(QStringLiteral("hidden"));
            continue;
        }
        states.append(
            QStringLiteral("shown, %1, text %2")
                .arg(w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                     quoted(shownText(w))));
    }
    return QStringLiteral("%1: %2").arg(name_, states.join(QStringLiteral("; ")));
}

QStringList IdleCheck::busy() {
    // Objects that belong to a window are not children of the application object, so both are
    // searched, each with all its descendants. A dialog with a parent window is reached twice and
    // its entries may repeat; being idle depends only on the list being empty.
    QList<QObject*> roots{QCoreApplication::instance()};
    for (QWidget* w : QApplication::topLevelWidgets())
        roots.append(w);
    QStringList running;
    for (QObject* root : roots) {
        for (const QTimer* timer : root->findChildren<QTimer*>()) {
            // Repeating timers are left out because they would keep the program busy for good. A
            // single shot with 1500 ms left counts; one with 2500 ms left does not until 500 ms
            // have passed.
            if (timer->isActive() && timer->isSingleShot() &&
                timer->remainingTime() <= kIdleTimerHorizonMs) {
                running.append(QStringLiteral("timer %1 of %2 (%3 ms left)")
                                   .arg(timer->objectName(),
                                        timer->parent() ? timer->parent()->metaObject()->className()
                                                        : "application")
                                   .arg(timer->remainingTime()));
            }
        }
        for (const QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
            // A negative loop count means the animation runs until it is stopped, so waiting for
            // its end could last forever.
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) {
                running.append(QStringLiteral("animation of %1")
                                   .arg(animation->parent()
                                            ? animation->parent()->metaObject()->className()
                                            : "application"));
            }
        }
    }
    return running;
}

}  // namespace tavolin
