#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "family/presentation/presentationscript.h"

namespace tavolin::family {

// What a presentation has put on the family picture: the screen shows it.
class PresentationRunner;

struct PresentationState {
    static constexpr int kPersons = 34;

    struct TermTag {
        QString text;
        QPoint at;
        bool operator==(const TermTag&) const = default;
    };
    struct Bracket {
        QRect rect;
        std::vector<QPoint> points;  // inside `rect`
    };

    bool coloured(int person) const { return coloured_[index(person)]; }
    bool underlined(int person) const { return underlined_[index(person)]; }
    // A place of its own for the person's picture, when a step moved it.
    std::optional<QPoint> movedTo(int person) const { return movedTo_[index(person)]; }

    int portrait = 0;  // 0: none loaded yet
    bool portraitShown = false;
    std::map<int, TermTag> tags;
    std::map<int, Bracket> brackets;

  private:
    friend class PresentationRunner;
    static std::size_t index(int person) { return static_cast<std::size_t>(person); }

    std::array<bool, kPersons + 1> coloured_{};
    std::array<bool, kPersons + 1> underlined_{};
    std::array<std::optional<QPoint>, kPersons + 1> movedTo_{};
};

// The timer of a presentation: start(ms) (re)starts ticks every `ms`
// milliseconds from now; the screen uses a real timer, tests a fake clock.
class StepClock {
  public:
    virtual ~StepClock() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
};

// Runs the presentations of the family picture: a click on a clickable name
// starts one, every tick of the clock runs the next step of its script, the
// last step stops it, and a double click on the background cancels it.
class PresentationRunner {
  public:
    explicit PresentationRunner(StepClock& clock);

    // Starts the presentation of `person`'s name; false (nothing changes)
    // while one runs or for a name that starts none.
    bool start(int person);
    // Runs the step that is due.
    void tick();
    // The double click on the background: stops a running presentation at
    // once and removes its tags and brackets; does nothing when none runs.
    void cancel();

    bool running() const { return step_ != 0; }
    int step() const { return step_; }
    const Presentation* current() const { return current_; }
    const PresentationState& state() const { return state_; }

    // Called whenever a presentation ends, by itself or cancelled.
    std::function<void()> onStopped;

  private:
    void apply(const ScriptAction& action);
    void stop();

    StepClock& clock_;
    const Presentation* current_ = nullptr;
    PresentationState state_;
    int step_ = 0;
};

}  // namespace tavolin::family
