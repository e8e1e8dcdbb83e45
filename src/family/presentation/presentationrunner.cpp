/*
 * Plays a scripted presentation: start() prepares the state and the clock, each tick() applies one
 * step's actions to state_, and stop() ends the run. step_ counts steps from 1 and goes back to 0
 * on stopping.
 */
#include "family/presentation/presentationrunner.h"

namespace tavolin::family {

PresentationRunner::PresentationRunner(StepClock& clock) : clock_(clock) {}

bool PresentationRunner::start(int person) {
    if (running()) return false;
    const Presentation& presentation = presentationFor(person);
    // A presentation whose person is 0 is refused here, before the state of the previous run is
    // reset.
    if (presentation.person == 0) return false;
    current_ = &presentation;
    state_ = PresentationState{};  // every picture grey, every name plain, no tags
    for (int p : presentation.coloured) {
        state_.coloured_[static_cast<std::size_t>(p)] = true;
        state_.underlined_[static_cast<std::size_t>(p)] = true;
    }
    state_.portrait = presentation.portrait;
    state_.portraitShown = true;
    step_ = 1;
    // The first step is not applied here but by the first tick.
    clock_.start(presentation.firstWait);
    return true;
}

void PresentationRunner::tick() {
    if (!running() || !current_) return;
    const auto& steps = current_->steps;
    // A script without a Stop action ends one tick after its last step: with three steps, on the
    // fourth tick.
    if (step_ > static_cast<int>(steps.size())) {
        stop();
        return;
    }
    const ScriptStep& now = steps[static_cast<std::size_t>(step_ - 1)];
    for (const ScriptAction& action : now.actions) {
        if (action.kind == ScriptAction::Kind::Stop) {
            // The rest of the step's actions are dropped, and returning here keeps step_ from
            // being advanced after stop() cleared it.
            stop();
            return;
        }
        apply(action);
    }
    ++step_;
    if (now.waitSet > 0) clock_.start(now.waitSet);
}

void PresentationRunner::apply(const ScriptAction& action) {
    // Colour and Grey use the number as an array index, so it must be in range there; for tags and
    // brackets it is a key.
    const auto person = static_cast<std::size_t>(action.number);
    switch (action.kind) {
        case ScriptAction::Kind::Colour:
            state_.coloured_[person] = true;
            if (action.placed) state_.movedTo_[person] = action.at;
            break;
        case ScriptAction::Kind::Grey:
            state_.coloured_[person] = false;
            break;
        case ScriptAction::Kind::Portrait:
            state_.portrait = action.number;
            break;
        case ScriptAction::Kind::HidePortrait:
            state_.portraitShown = false;
            break;
        case ScriptAction::Kind::ShowPortrait:
            state_.portraitShown = true;
            break;
        case ScriptAction::Kind::Tag:
            state_.tags[action.number] = {action.text, action.at};
            break;
        case ScriptAction::Kind::DropTag:
            state_.tags.erase(action.number);
            break;
        case ScriptAction::Kind::Bracket:
            state_.brackets[action.number] = {action.rect, action.points};
            break;
        case ScriptAction::Kind::DropBracket:
            state_.brackets.erase(action.number);
            break;
        case ScriptAction::Kind::Stop:
            break;
    }
}

// Tags and brackets stay in the state after a normal end. The callback comes last, when the step,
// clock and portrait are already settled.
void PresentationRunner::stop() {
    step_ = 0;
    clock_.stop();
    state_.portraitShown = false;
    if (onStopped) onStopped();
}

void PresentationRunner::cancel() {
    if (!running()) return;
    // Cleared before stop() so that onStopped already finds them gone.
    state_.tags.clear();
    state_.brackets.clear();
    stop();
}

}  // namespace tavolin::family
