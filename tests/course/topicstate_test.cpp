// The course window's state machine: every way into each mode, the tabs
// that do nothing in given modes, and the clean-ups on the way out.

#include "course/topicstate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using tavolin::TopicAction;
using tavolin::TopicContext;
using tavolin::TopicEvent;
using tavolin::TopicState;
using tavolin::TopicStep;
using A = tavolin::TopicAction;
using E = tavolin::TopicEvent;

namespace {

// Position of the course window, used both for where a row starts and for where it must end. In
// the table, page 1 carries the tree and the theory, and page 2 carries practice, tables and
// statistics. Page and roll state do not follow from the mode: a running exercise is {1, 2, false}
// with the task in view and {1, 1, true} with the tree rolled up over it, so all three values have
// to be compared.
struct From {
    // The rows use the numbers 0 to 16 without 5 and 6, which no event may lead to.
    int mode;
    int page;
    // Affects the clean-up and not just the look: closing from {14, 2, true} must give
    // ReleaseExercise, CloseTables, ClosePage, while closing from {14, 2, false} must give no
    // CloseTables.
    bool rolled;
};

// One row of the table: put the machine at the start position, send one event with one context,
// then compare everything that comes out. Rows are filled by position, without member names, so a
// member added or moved here has to be added or moved in every row and in ignored() too.
struct Case {
    // Becomes part of the test's name through caseName(), so it must be present, not empty, and
    // still unique once punctuation and blanks have turned into underscores. It points at a string
    // literal, which lives as long as the program, so copying a row is harmless.
    const char* name;
    From from;
    TopicEvent event;
    TopicContext context;
    // Tells an event that was answered from one that was ignored, which the position alone cannot
    // do. Next on an unchecked exercise stays at {1, 2, false} and still counts as handled,
    // because it produces MessageNotChecked.
    bool handled;
    From to;
    // The order is part of the expectation. Clean-up comes before what opens next: the control tab
    // pressed during a running exercise must give ReleaseExercise, then OpenControl, then
    // StartItem.
    std::vector<TopicAction> actions;
};

// The flags are set by position in the order next, previous, control. As all three are plain
// booleans, swapping members of TopicContext would still compile and quietly change what the rows
// test. Each of the named contexts switches on one flag at most, so a row shows which flag its
// result depends on.
constexpr TopicContext kNone{};
// Separates moving on from running out. After a check in mode 4, Next with this flag starts an
// item and gives mode 1; with kNone it stays in mode 4 and gives MessageLastExercise.
constexpr TopicContext kHasNext{true, false, false};
// The flag alone does not permit the step back: in mode 1 the answer is still MessageNotChecked,
// and in modes 10 and 11 the event is ignored.
constexpr TopicContext kHasPrevious{false, true, false};
// Decides where the control tab leads: from mode 7 with this flag it reaches mode 10 and starts an
// item, while from mode 8 without it the tab opens in mode 9 and starts nothing.
constexpr TopicContext kHasControl{false, false, true};

// Ignored events leave the state as it was and do nothing.
Case ignored(const char* name, From from, TopicEvent event, TopicContext context = kNone) {
    // Handing the start position in again as the expected end makes the ordinary checks prove that
    // nothing moved, and the empty list proves that no action slipped out. Rows pass a context
    // with a flag set where the refusal must not be put down to a missing item, as for the control
    // tab in mode 11 with kHasControl.
    return Case{name, from, event, context, false, from, {}};
}

// The rows are grouped mostly by the mode they lead to, with rolling, idle tabs, messages and
// sub-part switches after that. They do not build on one another, since the test sets each start
// position itself, so a row can be added or removed anywhere. A new way into a mode needs a row of
// its own, because nothing here derives rows from the state machine.
const std::vector<Case>& cases() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Being local to the function, it does not depend on the order in which globals
    // of different source files are set up.
    static const std::vector<Case> table = {
        // ---- mode 0: tree or theory page
        {"close from practice",
         {8, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::EndDictation, A::ClosePage}},
        {"close from tables",
         {3, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::CloseTables, A::ClosePage}},
        {"close a running exercise",
         {1, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::ClosePage}},
        {"close a running control item",
         {10, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::ClosePage}},
        {"close a checked exercise",
         {4, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ClosePage}},
        {"close the statistics",
         {13, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::DestroyStatistics, A::ClosePage}},
        {"close tables over a rolled exercise",
         {14, 2, true},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::CloseTables, A::ClosePage}},
        {"close tables over an unrolled exercise",
         {14, 2, false},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::ClosePage}},
        {"close tables after a check",
         {15, 2, true},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::CloseTables, A::ClosePage}},
        {"close tables over the exercises tab",
         {16, 2, true},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::CloseTables, A::ClosePage}},
        {"close while rolled up",
         {1, 1, true},
         E::CloseButton,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::ClosePage}},
        {"theory link from tables",
         {3, 2, false},
         E::TheoryLink,
         kNone,
         true,
         {0, 1, false},
         {A::CloseTables, A::OpenTheoryTopic}},
        ignored("theory link on tables over a run", {14, 2, true}, E::TheoryLink),
        ignored("theory link on the theory page", {0, 1, false}, E::TheoryLink),

        // ---- mode 1: exercise running
        {"exercise from the list under the theory",
         {0, 1, false},
         E::ListChoice,
         kNone,
         true,
         {1, 2, false},
         {A::StartItem}},
        ignored("list under the theory is hidden while rolled", {7, 1, true}, E::ListChoice),
        {"exercise from the exercises tab",
         {7, 2, false},
         E::ListChoice,
         kNone,
         true,
         {1, 2, false},
         {A::StartItem}},
        {"exercise from the list in mode 16",
         {16, 2, true},
         E::ListChoice,
         kNone,
         true,
         {1, 2, true},
         {A::StartItem}},
        {"next exercise after a check",
         {4, 2, false},
         E::NextButton,
         kHasNext,
         true,
         {1, 2, false},
         {A::StartItem}},
        {"previous exercise after a check",
         {4, 2, false},
         E::PreviousButton,
         kHasPrevious,
         true,
         {1, 2, false},
         {A::StartItem}},

        // ---- mode 2: dictation running
        {"dictation play button",
         {8, 2, false},
         E::DictationPlay,
         kNone,
         true,
         {2, 2, false},
         {A::PlayDictation}},
        {"dictation played again after a check",
         {12, 2, false},
         E::DictationPlay,
         kNone,
         true,
         {2, 2, false},
         {A::PlayDictation}},
        {"dictation chosen from the list",
         {8, 2, false},
         E::ListChoice,
         kNone,
         true,
         {2, 2, false},
         {A::PlayDictation}},
        ignored("play outside the dictations tab", {7, 2, false}, E::DictationPlay),

        // ---- mode 3: tables over the theory page
        {"tables from the theory",
         {0, 1, false},
         E::TablesButton,
         kNone,
         true,
         {3, 2, false},
         {A::OpenTables}},
        ignored("tables only from the tree page", {8, 2, false}, E::TablesButton),
        ignored("tables again on the tables page", {3, 2, false}, E::TablesButton),

        // ---- mode 4: exercise checked
        {"check a running exercise",
         {1, 2, false},
         E::CheckButton,
         kNone,
         true,
         {4, 2, false},
         {A::CheckItem}},
        {"check with the tables over the run",
         {14, 2, false},
         E::CheckButton,
         kNone,
         true,
         {4, 2, false},
         {A::CheckItem}},

        // ---- mode 7: practice page, exercises tab
        {"exercises tab from dictations",
         {8, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::EndDictation, A::ShowExercises}},
        {"exercises tab from a running dictation",
         {2, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::EndDictation, A::ShowExercises}},
        {"exercises tab from a checked dictation",
         {12, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::EndDictation, A::ShowExercises}},
        {"exercises tab from a running control item",
         {10, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::ReleaseExercise, A::ShowExercises}},
        {"exercises tab after a checked control item",
         {11, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::ShowExercises}},
        {"exercises tab from an empty control tab",
         {9, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::ShowExercises}},
        {"exercises tab after a checked exercise",
         {4, 2, false},
         E::ExercisesTab,
         kNone,
         true,
         {7, 2, false},
         {A::ShowExercises}},
        {"rolling up after a check",
         {4, 2, false},
         E::RollButton,
         kNone,
         true,
         {7, 1, true},
         {A::RollUp}},

        // ---- mode 8: practice page, dictations tab
        {"practice button",
         {0, 1, false},
         E::PracticeButton,
         kNone,
         true,
         {8, 2, false},
         {A::OpenPractice}},
        {"dictations tab from exercises",
         {7, 2, false},
         E::DictationsTab,
         kNone,
         true,
         {8, 2, false},
         {A::ShowDictations}},
        {"dictations tab from a running exercise",
         {1, 2, false},
         E::DictationsTab,
         kNone,
         true,
         {8, 2, false},
         {A::ReleaseExercise, A::ShowDictations}},
        {"dictations tab from a running control item",
         {10, 2, false},
         E::DictationsTab,
         kNone,
         true,
         {8, 2, false},
         {A::ReleaseExercise, A::ShowDictations}},
        ignored("practice only from the tree page", {3, 2, false}, E::PracticeButton),

        // ---- modes 9 and 10: control tab
        {"control tab without items",
         {8, 2, false},
         E::ControlTab,
         kNone,
         true,
         {9, 2, false},
         {A::EndDictation, A::OpenControl}},
        {"control tab with items",
         {7, 2, false},
         E::ControlTab,
         kHasControl,
         true,
         {10, 2, false},
         {A::OpenControl, A::StartItem}},
        {"control tab cleans a running exercise up first",
         {1, 2, false},
         E::ControlTab,
         kHasControl,
         true,
         {10, 2, false},
         {A::ReleaseExercise, A::OpenControl, A::StartItem}},
        {"next control item",
         {11, 2, false},
         E::NextButton,
         kHasNext,
         true,
         {10, 2, false},
         {A::StartItem}},
        {"control item from the list in mode 9",
         {9, 2, false},
         E::ListChoice,
         kNone,
         true,
         {10, 2, false},
         {A::StartItem}},

        // ---- mode 11: control item checked
        {"check a control item",
         {10, 2, false},
         E::CheckButton,
         kNone,
         true,
         {11, 2, false},
         {A::CheckItem}},
        {"next after the last control item sums up",
         {11, 2, false},
         E::NextButton,
         kNone,
         true,
         {11, 2, false},
         {A::SummarizeControl}},
        ignored("no previous in a control test", {11, 2, false}, E::PreviousButton, kHasPrevious),
        ignored("no previous while a control item runs", {10, 2, false}, E::PreviousButton,
                kHasPrevious),

        // ---- mode 12: dictation checked
        {"check a dictation",
         {2, 2, false},
         E::CheckButton,
         kNone,
         true,
         {12, 2, false},
         {A::CheckDictation}},

        // ---- mode 13: statistics
        {"statistics from the theory",
         {0, 1, false},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::OpenStatistics}},
        {"statistics from a running exercise",
         {1, 2, false},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::ReleaseExercise, A::OpenStatistics}},
        {"statistics from a control item",
         {10, 2, false},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::ReleaseExercise, A::OpenStatistics}},
        {"statistics from dictations",
         {12, 2, false},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::EndDictation, A::OpenStatistics}},
        {"statistics from tables over a run",
         {14, 2, true},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::ReleaseExercise, A::CloseTables, A::OpenStatistics}},
        {"statistics from tables",
         {3, 2, false},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::CloseTables, A::OpenStatistics}},
        {"statistics while rolled",
         {7, 1, true},
         E::StatisticsButton,
         kNone,
         true,
         {13, 2, false},
         {A::OpenStatistics}},
        ignored("statistics twice", {13, 2, false}, E::StatisticsButton),
        ignored("next in the statistics", {13, 2, false}, E::NextButton, kHasNext),

        // ---- mode 14: tables while an exercise runs
        {"tables from the rolled-up tree",
         {1, 1, true},
         E::TablesButton,
         kNone,
         true,
         {14, 2, true},
         {A::OpenTables}},
        {"next exercise in mode 15",
         {15, 2, false},
         E::NextButton,
         kHasNext,
         true,
         {14, 2, false},
         {A::StartItem}},
        {"previous exercise in mode 15",
         {15, 2, false},
         E::PreviousButton,
         kHasPrevious,
         true,
         {14, 2, false},
         {A::StartItem}},

        // ---- mode 15: tables after a check
        {"tables after a check",
         {4, 1, true},
         E::TablesButton,
         kNone,
         true,
         {15, 2, true},
         {A::OpenTables}},
        {"check in mode 14 after rolling down",
         {14, 2, false},
         E::CheckButton,
         kNone,
         true,
         {4, 2, false},
         {A::CheckItem}},

        // ---- mode 16: tables over the exercises tab
        {"tables over the exercises tab",
         {7, 1, true},
         E::TablesButton,
         kNone,
         true,
         {16, 2, true},
         {A::OpenTables}},
        {"rolling up in mode 15",
         {15, 2, false},
         E::RollButton,
         kNone,
         true,
         {16, 1, true},
         {A::RollUp}},

        // ---- rolling
        {"roll up over a running exercise",
         {1, 2, false},
         E::RollButton,
         kNone,
         true,
         {1, 1, true},
         {A::HideTask, A::RollUp}},
        {"roll down to a running exercise",
         {1, 1, true},
         E::RollButton,
         kNone,
         true,
         {1, 2, false},
         {A::ShowTask, A::RollDown}},
        {"roll down to the exercises tab",
         {7, 1, true},
         E::RollButton,
         kNone,
         true,
         {7, 2, false},
         {A::RollDown}},
        {"roll down in mode 14",
         {14, 2, true},
         E::RollButton,
         kNone,
         true,
         {14, 2, false},
         {A::ShowTask, A::RollDown}},
        {"practice button rolls down",
         {1, 1, true},
         E::PracticeButton,
         kNone,
         true,
         {1, 2, false},
         {A::ShowTask, A::RollDown}},
        ignored("no rolling on a dictation", {2, 2, false}, E::RollButton),
        ignored("no rolling on the dictations tab", {8, 2, false}, E::RollButton),
        ignored("no rolling on an empty control tab", {9, 2, false}, E::RollButton),
        ignored("no rolling in a control test", {10, 2, false}, E::RollButton),
        ignored("no rolling after a control item", {11, 2, false}, E::RollButton),
        ignored("no rolling after a dictation", {12, 2, false}, E::RollButton),
        {"pressing roll in a control test says why",
         {10, 2, false},
         E::RollPress,
         kNone,
         true,
         {10, 2, false},
         {A::MessageTheoryClosed}},
        ignored("pressing roll on an exercise says nothing", {1, 2, false}, E::RollPress),

        // ---- tabs that do nothing
        ignored("exercises tab while an exercise runs", {1, 2, false}, E::ExercisesTab),
        ignored("exercises tab on the exercises tab", {7, 2, false}, E::ExercisesTab),
        ignored("exercises tab in mode 14", {14, 2, false}, E::ExercisesTab),
        ignored("exercises tab in mode 16", {16, 2, false}, E::ExercisesTab),
        ignored("control tab without items again", {9, 2, false}, E::ControlTab, kHasControl),
        ignored("control tab while a control item runs", {10, 2, false}, E::ControlTab,
                kHasControl),
        ignored("control tab after a control item", {11, 2, false}, E::ControlTab, kHasControl),
        ignored("dictations tab on a dictation", {2, 2, false}, E::DictationsTab),
        ignored("dictations tab on the dictations tab", {8, 2, false}, E::DictationsTab),
        ignored("dictations tab after a dictation", {12, 2, false}, E::DictationsTab),
        ignored("tabs are hidden while rolled", {7, 1, true}, E::ControlTab, kHasControl),
        ignored("tabs are not on the theory page", {0, 1, false}, E::ExercisesTab),

        // ---- checks that do nothing
        ignored("check on the exercises tab", {7, 2, false}, E::CheckButton),
        ignored("check twice", {4, 2, false}, E::CheckButton),
        ignored("check a checked control item", {11, 2, false}, E::CheckButton),

        // ---- next and previous messages
        {"next on an unchecked exercise",
         {1, 2, false},
         E::NextButton,
         kHasNext,
         true,
         {1, 2, false},
         {A::MessageNotChecked}},
        {"next on an unchecked control item",
         {10, 2, false},
         E::NextButton,
         kHasNext,
         true,
         {10, 2, false},
         {A::MessageNotChecked}},
        {"next on unchecked in mode 14",
         {14, 2, false},
         E::NextButton,
         kNone,
         true,
         {14, 2, false},
         {A::MessageNotChecked}},
        {"next after the last exercise",
         {4, 2, false},
         E::NextButton,
         kNone,
         true,
         {4, 2, false},
         {A::MessageLastExercise}},
        {"next after the last exercise in mode 15",
         {15, 2, false},
         E::NextButton,
         kNone,
         true,
         {15, 2, false},
         {A::MessageLastExercise}},
        {"previous at the first exercise",
         {4, 2, false},
         E::PreviousButton,
         kNone,
         true,
         {4, 2, false},
         {A::MessageFirstExercise}},
        {"previous on an unchecked exercise",
         {1, 2, false},
         E::PreviousButton,
         kHasPrevious,
         true,
         {1, 2, false},
         {A::MessageNotChecked}},

        // ---- the tree page and the tables' history
        {"next on the tree page",
         {0, 1, false},
         E::NextButton,
         kNone,
         true,
         {0, 1, false},
         {A::TreeNext}},
        {"previous on the rolled-up tree",
         {1, 1, true},
         E::PreviousButton,
         kNone,
         true,
         {1, 1, true},
         {A::TreePrevious}},
        {"next on tables goes forward",
         {3, 2, false},
         E::NextButton,
         kNone,
         true,
         {3, 2, false},
         {A::BrowserForward}},
        {"previous on tables goes back",
         {3, 2, false},
         E::PreviousButton,
         kNone,
         true,
         {3, 2, false},
         {A::BrowserBack}},
        ignored("next on the dictations tab", {8, 2, false}, E::NextButton),
        {"contents on the tree page",
         {0, 1, false},
         E::ContentsButton,
         kNone,
         true,
         {0, 1, false},
         {A::TreeContents}},
        {"contents on a dictation goes back to the list",
         {2, 2, false},
         E::ContentsButton,
         kNone,
         true,
         {2, 2, false},
         {A::BackToDictationList}},
        ignored("contents on the exercises tab", {7, 2, false}, E::ContentsButton),

        // ---- switching the sub-part cleans up like close
        {"sub-part switch on the theory page",
         {0, 1, false},
         E::SubPartSwitch,
         kNone,
         true,
         {0, 1, false},
         {A::OpenSubPart}},
        {"sub-part switch over a rolled exercise",
         {1, 1, true},
         E::SubPartSwitch,
         kNone,
         true,
         {0, 1, false},
         {A::ReleaseExercise, A::OpenSubPart}},
        {"sub-part switch on the dictations tab",
         {8, 2, false},
         E::SubPartSwitch,
         kNone,
         true,
         {0, 1, false},
         {A::EndDictation, A::OpenSubPart}},
    };
    return table;
}

// Turns the actions into one string so that a failed comparison prints both lists as numbers,
// which are the enumerator values. Order and repeats are kept, and an empty list gives an empty
// string. The blank after each number keeps lists apart that would otherwise read the same: values
// 1 and 2 give \"1 2 \", a single 12 gives \"12 \".
std::string describe(const std::vector<TopicAction>& actions) {
    std::string text;
    for (TopicAction a : actions)
        text += std::to_string(static_cast<int>(a)) + " ";
    return text;
}

// Has no members because each run makes its own TopicState; it only ties the row type to the test.
// The name has to match in TEST_P and in the instantiation below, or the rows are not run.
class TopicStateTable : public ::testing::TestWithParam<Case> {};

// Runs once for each row. For the tables button on the rolled-up tree it starts at {1, 1, true},
// applies TablesButton and expects a handled step, the position {14, 2, true} and the single
// action OpenTables. The checks are EXPECT and not ASSERT, so one run of a broken row reports each
// value that is off.
TEST_P(TopicStateTable, TakesTheStep) {
    const Case& c = GetParam();
    TopicState state;
    // Puts the machine straight into the start position, so a row does not depend on the
    // transitions that would normally lead there, and a fault in one transition does not spoil the
    // rows of others.
    state.reset(c.from.mode, c.from.page, c.from.rolled);
    // Has to come before apply(), which moves the state. Taken afterwards, it would answer for the
    // new position: for the practice button from mode 0 it would be asked about mode 8 instead.
    const TopicStep preview = state.step(c.event, c.context);
    const TopicStep step = state.apply(c.event, c.context);
    EXPECT_EQ(step.handled, c.handled);
    // Read from the machine and not from the returned step, so this and the next two checks show
    // that apply() really stored the new position.
    EXPECT_EQ(state.mode(), c.to.mode);
    EXPECT_EQ(state.page(), c.to.page);
    EXPECT_EQ(state.rolled(), c.to.rolled);
    // Copied element by element because describe() takes a vector; going through begin() and end()
    // keeps the test independent of the container that TopicStep uses.
    const std::vector<TopicAction> actions(step.actions.begin(), step.actions.end());
    EXPECT_EQ(describe(actions), describe(c.actions));
    EXPECT_EQ(preview.mode, step.mode) << "step() must not differ from apply()";
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one to be
// unique. Other characters become underscores, so \"sub-part switch on the theory page\" turns
// into sub_part_switch_on_the_theory_page. Two names that differ only in punctuation would
// therefore collide.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // Walks to the terminating zero, so the name must not be null. The cast to unsigned char is
    // needed because isalnum() is undefined for negative values, which a plain char can hold for
    // characters outside ASCII.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Makes a separate test of each row, such as
// Transitions/TopicStateTable.TakesTheStep/close_from_practice, so that one row can be picked with
// a filter and a failure names its row.
INSTANTIATE_TEST_SUITE_P(Transitions, TopicStateTable, ::testing::ValuesIn(cases()), caseName);

// Uses an event that would be visible if it were stored: from the starting position the practice
// button leads to mode 8 on page 2, so mode 0 and page 1 afterwards show that step() only
// calculated the answer.
TEST(TopicState, StepDoesNotChangeTheState) {
    TopicState state;
    state.step(E::PracticeButton);
    EXPECT_EQ(state.mode(), 0);
    EXPECT_EQ(state.page(), 1);
}

// Chains events on one machine, where the table tests them singly, so each step starts from what
// the previous one left behind. By the table's rows the path is {0, 1, false}, {1, 2, false}, {4,
// 2, false}, {1, 2, false}, {1, 1, true}, {14, 2, true} and back to {0, 1, false}.
TEST(TopicState, AWholeExerciseRunEndsOnTheTreePage) {
    TopicState state;
    state.apply(E::ListChoice);
    state.apply(E::CheckButton);
    EXPECT_EQ(state.mode(), 4);
    // The context is needed here: without a next item the machine would stay in mode 4 and only
    // give the last-exercise message.
    state.apply(E::NextButton, kHasNext);
    EXPECT_EQ(state.mode(), 1);
    // Rolling up comes first because it brings the tree page forward while the exercise keeps
    // running; from there the tables button leads to mode 14.
    state.apply(E::RollButton);
    state.apply(E::TablesButton);
    EXPECT_EQ(state.mode(), 14);
    // Closes from the deepest point of the run, with an exercise running, the tables open and the
    // window rolled, so the three checks below show that mode, page and roll state are all put
    // back.
    state.apply(E::CloseButton);
    EXPECT_EQ(state.mode(), 0);
    EXPECT_EQ(state.page(), 1);
    EXPECT_FALSE(state.rolled());
}

// Tries each listed mode with each event, four contexts, both pages and both roll states, which
// makes 15 * 4 * 2 * 2 = 240 combinations for one event. It asks step() alone, as only the
// resulting mode matters.
TEST(TopicState, ModesFiveAndSixAreNeverEntered) {
    // Modes 5 and 6 are left out as starting points too: an ignored event keeps the mode it
    // started from, so starting there would fail without any transition leading there.
    for (int mode : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        // Relies on the events being numbered from 0 without gaps and on SubPartSwitch being the
        // last. An event added after it is not covered until this bound is moved.
        for (int e = 0; e <= static_cast<int>(E::SubPartSwitch); ++e) {
            for (const TopicContext& context : {kNone, kHasNext, kHasPrevious, kHasControl}) {
                // Pages and roll states are combined freely, which includes positions the table
                // does not use, such as mode 0 on page 2.
                for (int page : {1, 2}) {
                    for (bool rolled : {false, true}) {
                        TopicState state;
                        state.reset(mode, page, rolled);
                        const TopicStep step = state.step(static_cast<TopicEvent>(e), context);
                        EXPECT_NE(step.mode, 5);
                        EXPECT_NE(step.mode, 6);
                    }
                }
            }
        }
    }
}

// The page is looked up from the mode number alone, without a TopicState object. That is why the
// list can also hold numbers the window does not enter: 5 shares the dictation page, and 6 and 17
// share the page of mode 0.
TEST(TopicState, HelpPageByMode) {
    struct Help {
        int mode;
        const char* page;
    };
    // Each address names the compiled help file, then after the double colon the page inside it.
    // Exercise and control modes share one page, so 1, 4 and 10 must give the same text.
    const Help pages[] = {
        {0, "./help.chm::/guide/ps.html"},      {3, "./help.chm::/guide/ps.html"},
        {6, "./help.chm::/guide/ps.html"},      {17, "./help.chm::/guide/ps.html"},
        {2, "./help.chm::/guide/dict.html"},    {5, "./help.chm::/guide/dict.html"},
        {8, "./help.chm::/guide/dict.html"},    {12, "./help.chm::/guide/dict.html"},
        {13, "./help.chm::/guide/stat.html"},   {1, "./help.chm::/guide/daabar.html"},
        {4, "./help.chm::/guide/daabar.html"},  {7, "./help.chm::/guide/daabar.html"},
        {9, "./help.chm::/guide/daabar.html"},  {10, "./help.chm::/guide/daabar.html"},
        {11, "./help.chm::/guide/daabar.html"}, {14, "./help.chm::/guide/daabar.html"},
        {16, "./help.chm::/guide/daabar.html"},
    };
    // Compares the characters and not the pointers, and adds the mode to the message, since all
    // rows fail on the same source line.
    for (const Help& h : pages)
        EXPECT_STREQ(TopicState::helpPage(h.mode), h.page) << h.mode;
}

}  // namespace
