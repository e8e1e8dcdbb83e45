/*
 * Works out what the course window does for an event from the current mode, page and roll plus a
 * few facts about the run. step() hands the event to one handler, which starts from stay(),
 * appends actions in the order the window has to carry them out and changes only the fields that
 * differ, or returns ignored(). Nothing is carried out here: apply() stores the new state and
 * returns the step, and the caller performs its actions.
 */
#include "course/topicstate.h"

namespace tavolin {
namespace {

bool oneOf(int mode, std::initializer_list<int> modes) {
    for (int m : modes)
        if (m == mode) return true;
    return false;
}

// The modes in which the three practice tabs are on screen.
bool practiceTabsShown(int mode) {
    return oneOf(mode, {1, 2, 4, 7, 8, 9, 10, 11, 12});
}

}  // namespace

// The step is worked out from the old state before the fields are overwritten. An unhandled step
// leaves the state as it was.
TopicStep TopicState::apply(TopicEvent event, const TopicContext& context) {
    TopicStep result = step(event, context);
    if (result.handled) {
        mode_ = result.mode;
        page_ = result.page;
        rolled_ = result.rolled;
    }
    return result;
}

void TopicState::reset(int mode, int page, bool rolled) {
    mode_ = mode;
    page_ = page;
    rolled_ = rolled;
}

// The order of the tests decides: mode 3 gets the general page, while the tables modes 14 to 16
// fall through to the exercise page, as do 7 and 9.
const char* TopicState::helpPage(int mode) {
    if (mode == 0 || mode == 3 || mode == 6 || mode > 16) return "./help.chm::/guide/ps.html";
    if (oneOf(mode, {2, 5, 8, 12})) return "./help.chm::/guide/dict.html";
    if (mode == 13) return "./help.chm::/guide/stat.html";
    return "./help.chm::/guide/daabar.html";
}

TopicStep TopicState::step(TopicEvent event, const TopicContext& context) const {
    switch (event) {
        case TopicEvent::PracticeButton:
            return practice();
        case TopicEvent::TablesButton:
            return tables();
        case TopicEvent::StatisticsButton:
            return statistics();
        case TopicEvent::CloseButton:
            return close();
        case TopicEvent::ContentsButton:
            return contents();
        case TopicEvent::ExercisesTab:
            return exercisesTab();
        case TopicEvent::ControlTab:
            return controlTab(context);
        case TopicEvent::DictationsTab:
            return dictationsTab();
        case TopicEvent::DictationPlay:
            return dictationPlay();
        case TopicEvent::CheckButton:
            return check();
        case TopicEvent::NextButton:
            return next(context);
        case TopicEvent::PreviousButton:
            return previous(context);
        case TopicEvent::ListChoice:
            return listChoice();
        // The press only answers where rolling is refused, and then the state stays the same.
        // Elsewhere it is ignored and the release, RollButton, does the rolling.
        case TopicEvent::RollPress: {
            if (!rollRefused(mode_)) return ignored();
            TopicStep s = stay();
            s.actions = {TopicAction::MessageTheoryClosed};
            return s;
        }
        case TopicEvent::RollButton:
            return roll();
        case TopicEvent::TheoryLink:
            return theoryLink();
        case TopicEvent::SubPartSwitch:
            return subPartSwitch();
    }
    return ignored();
}

TopicStep TopicState::stay() const {
    return TopicStep{true, mode_, page_, rolled_, {}};
}

// Carries the current state too, so the fields of an unhandled step can still be read.
TopicStep TopicState::ignored() const {
    return TopicStep{false, mode_, page_, rolled_, {}};
}

TopicStep TopicState::practice() const {
    if (page_ != 1) return ignored();
    // A rolled-up practice page is rolled down again instead of opened anew, which keeps its
    // exercise and mode.
    if (rolled_) return roll();
    TopicStep s = stay();
    if (runsItem(mode_)) s.actions << TopicAction::ReleaseExercise;
    s.actions << TopicAction::OpenPractice;
    s.mode = 8;
    s.page = 2;
    return s;
}

TopicStep TopicState::tables() const {
    if (page_ != 1) return ignored();
    TopicStep s = stay();
    s.actions << TopicAction::OpenTables;
    // The mode remembers what lies under the tables: 1 becomes 14, 4 becomes 15, 7 becomes 16,
    // anything else 3. The roll is kept as it is, and close() reads it later for mode 14.
    s.mode = mode_ == 1 ? 14 : mode_ == 4 ? 15 : mode_ == 7 ? 16 : 3;
    s.page = 2;
    return s;
}

// Leaves whatever is open before the statistics open. From mode 14 the actions are
// ReleaseExercise, CloseTables, OpenStatistics, and the state ends as mode 13, page 2, not rolled.
TopicStep TopicState::statistics() const {
    if (mode_ == 13) return ignored();
    TopicStep s = stay();
    if (mode_ == 1 || mode_ == 10 || mode_ == 14) s.actions << TopicAction::ReleaseExercise;
    if (isDictationMode(mode_)) s.actions << TopicAction::EndDictation;
    if (oneOf(mode_, {3, 14, 15, 16})) s.actions << TopicAction::CloseTables;
    s.actions << TopicAction::OpenStatistics;
    s.mode = 13;
    s.page = 2;
    s.rolled = false;
    return s;
}

// Handled in every mode, and the state always ends as mode 0, page 1, not rolled; subPartSwitch()
// relies on both. A rolled-up mode 14 gives ReleaseExercise, CloseTables, ClosePage.
TopicStep TopicState::close() const {
    TopicStep s = stay();
    if (runsItem(mode_)) s.actions << TopicAction::ReleaseExercise;
    if (isDictationMode(mode_)) s.actions << TopicAction::EndDictation;
    if (oneOf(mode_, {3, 15, 16}) || (mode_ == 14 && rolled_))
        s.actions << TopicAction::CloseTables;
    // The statistics screen gives the tree's scroll bar back when it is deleted, so this has to
    // come before ClosePage brings the tree back.
    if (mode_ == 13) s.actions << TopicAction::DestroyStatistics;
    s.actions << TopicAction::ClosePage;
    s.mode = 0;
    s.page = 1;
    s.rolled = false;
    return s;
}

TopicStep TopicState::contents() const {
    TopicStep s = stay();
    // Tested before the page, because a dictation runs on page 2, where the button is otherwise
    // ignored. The mode stays 2 or 12, so a dictation can be played from the list straight away.
    if (mode_ == 2 || mode_ == 12) {
        s.actions << TopicAction::BackToDictationList;
        return s;
    }
    if (page_ != 1) return ignored();
    s.actions << TopicAction::TreeContents;
    return s;
}

TopicStep TopicState::exercisesTab() const {
    // Modes 1 and 7 are on this tab already. That leaves 2, 4, 8, 9, 10, 11 and 12, of which only
    // 10 has an item running that must be released.
    if (rolled_ || !practiceTabsShown(mode_) || oneOf(mode_, {1, 7, 14, 16})) return ignored();
    TopicStep s = stay();
    if (isDictationMode(mode_)) s.actions << TopicAction::EndDictation;
    if (mode_ == 10) s.actions << TopicAction::ReleaseExercise;
    s.actions << TopicAction::ShowExercises;
    s.mode = 7;
    return s;
}

TopicStep TopicState::controlTab(const TopicContext& context) const {
    if (rolled_ || !practiceTabsShown(mode_) || oneOf(mode_, {9, 10, 11})) return ignored();
    TopicStep s = stay();
    if (mode_ == 1 || mode_ == 14) s.actions << TopicAction::ReleaseExercise;
    if (isDictationMode(mode_)) s.actions << TopicAction::EndDictation;
    s.actions << TopicAction::OpenControl;
    s.mode = 9;
    // With control items the first one starts at once, after OpenControl has filtered the list to
    // them. Without any, mode 9 remains.
    if (context.hasControlItems) {
        s.actions << TopicAction::StartItem;
        s.mode = 10;
    }
    return s;
}

TopicStep TopicState::dictationsTab() const {
    if (rolled_ || !practiceTabsShown(mode_) || isDictationMode(mode_)) return ignored();
    TopicStep s = stay();
    if (runsItem(mode_)) s.actions << TopicAction::ReleaseExercise;
    s.actions << TopicAction::ShowDictations;
    s.mode = 8;
    return s;
}

// Also accepted in mode 2, so a running dictation can be started again or changed for another
// without an EndDictation.
TopicStep TopicState::dictationPlay() const {
    if (!isDictationMode(mode_)) return ignored();
    TopicStep s = stay();
    s.actions << TopicAction::PlayDictation;
    s.mode = 2;
    return s;
}

// Moves a running mode to its checked one: 1 and 14 to 4, 10 to 11, 2 to 12. next() goes on to
// another item only from a checked mode.
TopicStep TopicState::check() const {
    TopicStep s = stay();
    if (mode_ == 1 || mode_ == 14) {
        s.actions << TopicAction::CheckItem;
        s.mode = 4;
    } else if (mode_ == 10) {
        s.actions << TopicAction::CheckItem;
        s.mode = 11;
    } else if (mode_ == 2) {
        s.actions << TopicAction::CheckDictation;
        s.mode = 12;
    } else {
        return ignored();
    }
    return s;
}

TopicStep TopicState::next(const TopicContext& context) const {
    TopicStep s = stay();
    // The page is tested first, so with the practice page rolled up the button walks the tree and
    // leaves the exercise underneath alone.
    if (page_ == 1) {
        s.actions << TopicAction::TreeNext;
    } else if (mode_ == 3) {
        s.actions << TopicAction::BrowserForward;
    } else if (oneOf(mode_, {4, 11, 15})) {
        if (context.hasNextItem) {
            s.actions << TopicAction::StartItem;
            // Back from checked to running: 4 to 1, 11 to 10, 15 to 14.
            s.mode = mode_ == 4 ? 1 : mode_ == 11 ? 10 : 14;
        } else {
            // At the end of the list the mode stays as it is, so another press gives the same
            // summary or message again.
            s.actions << (mode_ == 11 ? TopicAction::SummarizeControl
                                      : TopicAction::MessageLastExercise);
        }
    } else if (runsItem(mode_)) {
        s.actions << TopicAction::MessageNotChecked;
    } else {
        return ignored();
    }
    return s;
}

// Mirrors next() except in the control test: modes 10 and 11 are ignored, so a pupil cannot return
// to an earlier control item.
TopicStep TopicState::previous(const TopicContext& context) const {
    TopicStep s = stay();
    if (page_ == 1) {
        s.actions << TopicAction::TreePrevious;
    } else if (mode_ == 3) {
        s.actions << TopicAction::BrowserBack;
    } else if (mode_ == 4 || mode_ == 15) {
        if (context.hasPreviousItem) {
            s.actions << TopicAction::StartItem;
            s.mode = mode_ == 4 ? 1 : 14;
        } else {
            s.actions << TopicAction::MessageFirstExercise;
        }
    } else if (mode_ == 1 || mode_ == 14) {
        s.actions << TopicAction::MessageNotChecked;
    } else {
        return ignored();
    }
    return s;
}

// On page 2 a choice counts only where no item is running or checked. In mode 4, for example, it
// is ignored until the exercises tab has led back to mode 7.
TopicStep TopicState::listChoice() const {
    TopicStep s = stay();
    if (page_ == 1) {
        // The list under a theory page; it is not shown while rolled up.
        if (rolled_) return ignored();
        s.actions << TopicAction::StartItem;
        s.mode = 1;
        s.page = 2;
    } else if (mode_ == 7 || mode_ == 16) {
        s.actions << TopicAction::StartItem;
        s.mode = 1;
    } else if (mode_ == 9) {
        s.actions << TopicAction::StartItem;
        s.mode = 10;
    } else if (oneOf(mode_, {2, 5, 8, 12})) {
        s.actions << TopicAction::PlayDictation;
        s.mode = 2;
    } else {
        return ignored();
    }
    return s;
}

TopicStep TopicState::roll() const {
    // Refused with a message in the dictation and control modes; not shown on
    // the tree page, the tables over the theory and the statistics.
    if (rollRefused(mode_) || oneOf(mode_, {0, 3, 13})) return ignored();
    TopicStep s = stay();
    if (!rolled_) {
        // Of the modes that get this far, only 1 and 14 have a running task to hide, and it is
        // hidden before the tree rolls over it.
        if (!taskStaysHidden(mode_)) s.actions << TopicAction::HideTask;
        s.actions << TopicAction::RollUp;
        s.page = 1;
        s.rolled = true;
        // Rolling up drops a checked exercise. From mode 4 the state becomes mode 7, page 1,
        // rolled; rolling down then gives mode 7 on page 2 without ShowTask.
        if (mode_ == 4) s.mode = 7;
        if (mode_ == 15) s.mode = 16;
    } else {
        if (!taskStaysHidden(mode_)) s.actions << TopicAction::ShowTask;
        s.actions << TopicAction::RollDown;
        s.page = 2;
        s.rolled = false;
    }
    return s;
}

TopicStep TopicState::theoryLink() const {
    if (mode_ != 3) return ignored();
    TopicStep s = stay();
    s.actions << TopicAction::CloseTables << TopicAction::OpenTheoryTopic;
    s.mode = 0;
    s.page = 1;
    return s;
}

TopicStep TopicState::subPartSwitch() const {
    // Whatever is open is closed as the close button would, so that no
    // exercise, dictation or page of the old sub-part stays behind.
    TopicStep s = close();
    // ClosePage would open the selected topic of the sub-part being left. From mode 10 the actions
    // are ReleaseExercise, OpenSubPart.
    s.actions.removeAll(TopicAction::ClosePage);
    s.actions << TopicAction::OpenSubPart;
    return s;
}

}  // namespace tavolin
