#pragma once

#include <QList>

namespace tavolin {

// What the pupil does in the course window of a sub-part.
enum class TopicEvent {
    PracticeButton,  // open the practice page
    TablesButton,    // open the grammar tables
    StatisticsButton,
    CloseButton,  // close the practice, tables or statistics page
    ContentsButton,
    ExercisesTab,
    ControlTab,
    DictationsTab,
    DictationPlay,  // the play button, or a dictation chosen from the list
    CheckButton,
    NextButton,
    PreviousButton,
    ListChoice,     // double-click or Enter on the item list
    RollPress,      // the roll button pressed
    RollButton,     // the roll button released
    TheoryLink,     // a theory page followed from a tables page
    SubPartSwitch,  // another sub-part chosen on the sub-part panel
};

// What the window has to do for an event, in this order, besides taking the
// step's mode, page and roll.
enum class TopicAction {
    ReleaseExercise,  // the running exercise or control item is left unchecked
    EndDictation,
    DestroyStatistics,
    CloseTables,   // empty the labels, hide the browser and the tables tabs
    HideTask,      // roll up over a running item
    ShowTask,      // roll down to it again
    RollUp,        // the practice page rolls up: the tree over it
    RollDown,      // and down again
    OpenPractice,  // the practice page with the dictations tab
    OpenTables,
    OpenStatistics,
    ClosePage,      // back to the tree with the selected topic open
    ShowExercises,  // the exercises tab with the topic's exercise list
    OpenControl,    // the control tab: filter to the control items
    StartItem,      // start the chosen (or next, or previous) item
    CheckItem,
    SummarizeControl,
    ShowDictations,  // the dictations tab and its list
    PlayDictation,
    CheckDictation,
    BackToDictationList,
    TreeNext,
    TreePrevious,
    TreeContents,
    BrowserForward,
    BrowserBack,
    OpenTheoryTopic,  // the linked topic on the tree page
    OpenSubPart,
    MessageNotChecked,     // "Тус даабари шалгагдаагүй байна!"
    MessageLastExercise,   // "Тус бүлэгэй һүүлшын даабари хэбэт"
    MessageFirstExercise,  // "Тус бүлэгэй түрүүшын даабари хэбэт"
    MessageTheoryClosed,  // "Теориин бүлэгүүд түр зуура хаагдаатай байна"
};

// Facts about the run an event depends on.
struct TopicContext {
    bool hasNextItem = false;      // the running item is not the last of the list
    bool hasPreviousItem = false;  // it is not the first
    bool hasControlItems = false;  // the topic has a control test
};

// The result of an event: whether the window reacts at all, the state after
// it and what to do on the way.
struct TopicStep {
    bool handled = false;
    int mode = 0;
    int page = 1;
    bool rolled = false;
    QList<TopicAction> actions;
};

// The state machine of the course window, without a widget:
//  0 tree or theory page        1 exercise running       2 dictation running
//  3 tables over the theory     4 exercise checked       7 practice, exercises tab
//  8 practice, dictations tab   9 control tab, no items  10 control item running
// 11 control item checked      12 dictation checked     13 statistics
// 14 tables while an exercise runs (from the rolled-up tree)
// 15 tables after a check      16 tables over the exercises tab
// (5 and 6 are never set.) Page 1 is the tree/theory page, 2 the practice,
// tables or statistics page; `rolled` is the practice page rolled up with
// the tree shown over it.
class TopicState {
  public:
    int mode() const { return mode_; }
    int page() const { return page_; }
    bool rolled() const { return rolled_; }

    // What `event` would do now; step() does not change the state.
    TopicStep step(TopicEvent event, const TopicContext& context = {}) const;
    // Takes the step and returns it.
    TopicStep apply(TopicEvent event, const TopicContext& context = {});

    // Sets the state directly (tests, and the window's start).
    void reset(int mode, int page, bool rolled);

    static bool runsItem(int mode) { return mode == 1 || mode == 10 || mode == 14; }
    static bool isDictationMode(int mode) { return mode == 2 || mode == 8 || mode == 12; }
    // Whether pressing the roll button is refused with a message.
    static bool rollRefused(int mode) { return mode == 2 || (mode >= 8 && mode <= 12); }
    static bool taskStaysHidden(int mode) {
        return mode == 4 || mode == 7 || mode == 15 || mode == 16;
    }
    // The help page of a mode.
    static const char* helpPage(int mode);

  private:
    TopicStep practice() const;
    TopicStep tables() const;
    TopicStep statistics() const;
    TopicStep close() const;
    TopicStep contents() const;
    TopicStep exercisesTab() const;
    TopicStep controlTab(const TopicContext& context) const;
    TopicStep dictationsTab() const;
    TopicStep dictationPlay() const;
    TopicStep check() const;
    TopicStep next(const TopicContext& context) const;
    TopicStep previous(const TopicContext& context) const;
    TopicStep listChoice() const;
    TopicStep roll() const;
    TopicStep theoryLink() const;
    TopicStep subPartSwitch() const;
    TopicStep stay() const;
    TopicStep ignored() const;

    int mode_ = 0;
    int page_ = 1;
    bool rolled_ = false;
};

}  // namespace tavolin
