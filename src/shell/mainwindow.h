#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "platform/stage.h"

class QMenu;
class QAction;
class QScrollBar;
class QTextEdit;
class QTimer;
class QTreeWidget;

namespace tavolin {

namespace classroom {
class ClassroomLink;
class TeacherMessageWindow;
}  // namespace classroom

class Picture;
class TableDataset;
class WebView;

// The main window: the 800 x 600 canvas every screen draws on, with the
// controls several screens share (background, exercise text, topic tree, web
// page, tables, pop-up menu) and the orderly start and end of the program.
class MainWindow : public Stage {
    Q_OBJECT

  public:
    MainWindow();
    ~MainWindow() override;

    // When the shared controls the start screen does not show are built.
    enum class SharedControls { Now, AfterFirstFrame };

    // Prepares the shared controls and shows the start screen. With
    // AfterFirstFrame, only the background and the pop-up menu come before the
    // start screen's first frame; the text panel, the topic tree and the web
    // page follow just after it, or with the first key or click if sooner.
    void FormCreate(SharedControls when = SharedControls::Now);

    // Builds the shared controls that are not built yet.
    void completeSharedControls();

    // The exit pictures of every screen call this on mouse up: asks, then quits.
    void ExitMouseUp();

    // Ends the program without asking (the end of a scripted run).
    void quitNow(int exitCode);

    // Handler that sees every key first while the program has the focus
    // (the sound player's shortcuts); returns true when it used the key.
    void setKeyDownHandler(std::function<bool(QKeyEvent*)> handler);

    int Tag = 0;  // the intro area chosen last
    Picture* Image1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QScrollBar* spSkinScrollBar1 = nullptr;  // vertical bar of the tree
    QScrollBar* spSkinScrollBar2 = nullptr;  // horizontal bar of the tree
    QMenu* PopupMenu = nullptr;
    QAction* Vocab = nullptr;
    QAction* N1 = nullptr;
    QTimer* LangTimer = nullptr;
    std::unique_ptr<TableDataset> ADOTable1;
    std::unique_ptr<TableDataset> usrtable;
    WebView* webBrowser = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createBackground();
    void createTextPanel();
    void createTree();
    void createWebBrowser();
    void startClassroomLink();
    void stopClassroomLink();
    void ChangeLang();
    void FormDestroy();
    bool isOwnWidget(QObject* object) const;

    std::unique_ptr<classroom::ClassroomLink> classroom_;
    classroom::TeacherMessageWindow* teacherMessages_ = nullptr;
    bool classroomScheduled_ = false;
    std::function<bool(QKeyEvent*)> keyDownHandler_;
    bool quitting_ = false;
    bool destroyed_ = false;
};

// The main window of the run.
MainWindow* mainWindow();

// The question asked before the program ends.
QString exitQuestion();

}  // namespace tavolin
