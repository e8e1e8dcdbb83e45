#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "course/courseruns.h"
#include "course/topicstate.h"
#include "course/topictree.h"
#include "shell/screen.h"

class QLabel;
class QListWidget;
class QTreeWidgetItem;
class QUrl;

namespace tavolin {

class ActivePicture;
class BaseTask;
class Picture;
class PictureButton;
class TaskHost;
class StatisticsScreen;
class Dictations;

// Makes the exercise object of a type, or null for a type without one.
using TaskFactory = std::function<std::unique_ptr<BaseTask>(int exType, TaskHost& host)>;

// The course window of one grammar sub-part: the topic tree, the theory page
// of a topic with its exercise list, the tables, the practice page with its
// exercises, control and dictations tabs, and the runs of exercises and
// control tests with the storing of their grades. The window's state is a
// TopicState; every button and tab goes through it.
class CourseWindow : public ScreenObject {
    Q_OBJECT

  public:
    CourseWindow(MainWindow* form, int subPart, TaskFactory taskFactory = defaultTaskFactory());
    ~CourseWindow() override;

    static TaskFactory defaultTaskFactory();

    int subPart() const { return SubPart; }
    int topic() const { return Topic; }
    int mode() const { return state_.mode(); }
    int page() const { return state_.page(); }
    bool rolled() const { return state_.rolled(); }
    int exerciseIndex() const { return ExerciseIndex; }
    int controlAverage() const { return ControlAverage; }
    StatisticsScreen* statistics() const { return statistics_.get(); }
    // The dictations tab while it is open.
    Dictations* dictation() const { return dictations_.get(); }

    // Part of the run, public for the tests.
    bool StartItem();
    void CheckItem();
    StoreOutcome StoreResult(bool control, int number, int grade);

    // The grade picture's sound of the last control-test summary.
    QString lastSummarySound() const { return lastSummarySound_; }

    static constexpr int kFirstType = 2;
    static constexpr int kLastType = 16;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Tab { None, Exercises, Dictations, Control };

    // Construction.
    void createBottomButtons();
    void createPageButtons();
    void createTabs();
    void createLabels();
    void createSubPartPanel();
    void createItemList();
    void createTasks(const TaskFactory& taskFactory);
    PictureButton* button(const char* name, const QRect& place, const QString& hint);
    ActivePicture* tab(const char* name, const QRect& place);

    // Everything goes through the state machine.
    void handle(TopicEvent event, int chosen = -1);
    TopicContext context() const;
    void perform(TopicAction action, TopicEvent event, int chosen, int fromPage);
    bool refuseUnavailable(const TopicStep& step, int chosen);

    // The sub-part, its pictures and panel, statistics and leaving (coursewindow.cpp).
    void openSubPart(int subPart);
    bool openExerciseStore(int subPart);
    void reloadPictures();
    void loadBackground(const QString& name);
    QString suffix() const;
    void openStatistics(int fromPage);
    void destroyStatistics();
    void leaveCourse();
    void panelLabelReleased(int subPart, QLabel* label, QPoint pos);
    void toggleSubPartPanel();
    void hideSubPartPanel();

    // The topic tree, theory pages, tables and links (coursewindowpages.cpp).
    void loadTree();
    void openNode(int node);
    void openSelectedNode();
    int selectedNode() const;
    void selectNode(int node);
    void treeStep(bool forward);
    void showContents();
    void setLabels(int node);
    void clearLabels();
    void showTheoryPage(bool withList);
    std::optional<QString> tablesAddress();
    void openTables(const QString& address);
    void closeTables();
    void showTablesTabs(bool tablesActive);
    void beforeNavigate(const QUrl& url, bool* cancel);
    void navigationComplete();
    void followTheoryLink(int topic, int subPart);

    // The practice page: tabs, lists, rolling, dictations (coursewindowpractice.cpp).
    void placeListUnderPage();
    void placeListOnPracticePage(const QColor& colour);
    void fillExerciseList(int count);
    int filterTopic(int control);
    void openPractice();
    bool fillDictationList();
    void openDictations();
    int chosenDictation(int chosen) const;
    void playDictation(int chosen);
    void backToDictationList();
    void endDictation();
    void showPracticeTabs(Tab active);
    void hidePracticeTabs();
    void showPracticePage();
    void closePage();
    void rollUp();
    void rollDown();
    void showRollLook();
    void showExercises();
    void openControl();
    void showDictations();

    // Runs of exercises and control tests (coursewindowruns.cpp).
    void releaseExercise();
    void startChosenItem(TopicEvent event, int chosen, int fromPage);
    void summarizeControl();

    QString DataFolder;
    int SubPart = 1;
    int Topic = -1;
    int runTopic_ = -1;  // the topic whose items ADOTable1 is filtered to
    int ExerciseIndex = 0;
    int ControlAverage = 0;
    RunGrades Grades;
    TopicState state_;
    TopicTree tree_;
    QList<QTreeWidgetItem*> treeItems_;  // by node number
    std::unique_ptr<TaskHost> host_;
    std::array<std::unique_ptr<BaseTask>, kLastType + 1> Tasks;
    BaseTask* running_ = nullptr;
    bool runningUngraded_ = false;  // the running record has no exercise object
    QElapsedTimer startTime_;
    int backCounter_ = -1;
    bool countNavigations_ = false;
    bool tablesTabActive_ = true;
    Tab activeTab_ = Tab::None;
    QString lastSummarySound_;
    std::unique_ptr<StatisticsScreen> statistics_;  // while in the statistics mode
    std::unique_ptr<Dictations> dictations_;        // while the dictations tab is open

    PictureButton* ExitButton = nullptr;
    PictureButton* HomeButton = nullptr;
    PictureButton* VocabButton = nullptr;
    PictureButton* PracticeButton = nullptr;
    PictureButton* TablesButton = nullptr;
    PictureButton* StatButton = nullptr;
    PictureButton* HelpButton = nullptr;
    PictureButton* ContentsButton = nullptr;
    PictureButton* PrevButton = nullptr;
    PictureButton* NextButton = nullptr;
    PictureButton* MenuButton = nullptr;
    PictureButton* CheckButton = nullptr;
    PictureButton* PlayButton = nullptr;
    PictureButton* CloseButton = nullptr;
    ActivePicture* RollButton = nullptr;
    ActivePicture* ExercisesTab = nullptr;
    ActivePicture* DictationsTab = nullptr;
    ActivePicture* ControlTab = nullptr;
    ActivePicture* TablesTab = nullptr;
    ActivePicture* DictionaryTab = nullptr;
    QLabel* SectionLabel = nullptr;
    QLabel* TopicLabel = nullptr;
    QWidget* SubPartPanel = nullptr;
    QListWidget* ItemList = nullptr;
};

// The sub-part names on the sub-part panel.
QString subPartTitle(int subPart);

}  // namespace tavolin
