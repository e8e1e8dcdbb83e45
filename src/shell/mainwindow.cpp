/*
 * Sets up the main window, the controls its screens share, the classroom link and the orderly end
 * of the run. FormCreate() shows the intro screen first; the first paint of the background then
 * queues the remaining shared controls and the link, unless a key or a click needs the controls
 * sooner. An application-wide event filter drives this and also passes keys to the current
 * handler. The ways out meet in FormDestroy(), where destroyed_ lets the work happen once.
 */
#include "shell/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "classroom/classroomlink.h"
#include "classroom/reports.h"
#include "classroom/startfailure.h"
#include "classroom/teachermessage.h"
#include "platform/coursekeyboard.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/tabledataset.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/introscreen.h"
#include "shell/messagewindow.h"
#include "shell/pendingretry.h"
#include "shell/pendingwrites.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

// Empties itself when the window is destroyed, so mainWindow() gives null before the window exists
// and after it is gone.
QPointer<MainWindow> gMainWindow;

// Ties two scroll bars together in both directions. This does not loop, because setValue() emits
// valueChanged only when the value really changes. The range flows one way, from the inner bar to
// the outer.
void syncScrollBar(QScrollBar* inner, QScrollBar* outer) {
    QObject::connect(inner, &QScrollBar::rangeChanged, outer, &QScrollBar::setRange);
    QObject::connect(inner, &QScrollBar::valueChanged, outer, &QScrollBar::setValue);
    QObject::connect(outer, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

// A key or a click: what can start something (the pointer entering or
// moving over a window cannot).
bool isActingInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            return true;
        default:
            return false;
    }
}

}  // namespace

MainWindow* mainWindow() {
    return gMainWindow;
}

QString exitQuestion() {
    return QStringLiteral("         Программа сооһоо гарахашни гү?");
}

MainWindow::MainWindow() {
    gMainWindow = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavolin"));
    setFont(courseFont(13));
}

MainWindow::~MainWindow() {
    // Covers a window that is destroyed without having been closed; after closeEvent() or
    // quitNow() this call returns at once.
    FormDestroy();
}

void MainWindow::FormCreate(SharedControls when) {
    createBackground();
    // With any other value the text panel, tree and web view do not exist yet when the intro
    // screen is built, so that screen cannot rely on them.
    if (when == SharedControls::Now) completeSharedControls();
    CourseKeyboard::install();
    qApp->installEventFilter(this);
    switchScreen(new IntroScreen(this));
    LangTimer = new QTimer(this);
    connect(LangTimer, &QTimer::timeout, this, &MainWindow::ChangeLang);
    LangTimer->start(300);
}

void MainWindow::completeSharedControls() {
    // RichEdit1 is the first control made and stands as the mark for the whole set. FormCreate(),
    // the first paint and the first key or click may all call this, and only the earliest call
    // builds anything.
    if (RichEdit1) return;
    // In the order they always stand in, one above the other.
    createTextPanel();
    createTree();
    createWebBrowser();
}

void MainWindow::createBackground() {
    Image1 = new Picture(canvas());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kCanvasWidth, kCanvasHeight);
    Image1->show();

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Vocab = PopupMenu->addAction(QStringLiteral("Толидо vзэхэ"));
    Vocab->setObjectName(QStringLiteral("Vocab"));
    N1 = PopupMenu->addAction(QStringLiteral("Хубилуулха"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(PopupMenu, &QMenu::aboutToShow, this, [] { PopupMenu1Popup(); });
    connect(Vocab, &QAction::triggered, this, [] { VocabClick(); });
    connect(N1, &QAction::triggered, this, [] { N1Click(); });
    ADOTable1 = std::make_unique<TableDataset>();
    usrtable = std::make_unique<TableDataset>();
    // Takes a reference to the table, so usrtable has to be created first.
    new PendingRetry(*usrtable, this);
}

void MainWindow::createTextPanel() {
    RichEdit1 = new QTextEdit(canvas());
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit{background:rgb(228,228,228);}"));
    RichEdit1->setFont(courseFont(16));
    // Replaces the text panel's built-in menu with the shared one. The signal gives a position
    // inside the panel, while popup() expects screen coordinates.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { PopupMenu->popup(RichEdit1->mapToGlobal(pos)); });
    RichEdit1->hide();
}

void MainWindow::createTree() {
    TreeView1 = new QTreeWidget(canvas());
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setFont(courseFont(15));
    // The tree's own bars are out of sight but still hold the range and position, which
    // syncScrollBar() copies to the separate bars below.
    TreeView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeView1->hide();
    // The tree's scroll bars stand apart so that screens can place them (and
    // the statistics can borrow the vertical one).
    spSkinScrollBar1 = new QScrollBar(Qt::Vertical, canvas());
    spSkinScrollBar1->setObjectName(QStringLiteral("spSkinScrollBar1"));
    spSkinScrollBar2 = new QScrollBar(Qt::Horizontal, canvas());
    spSkinScrollBar2->setObjectName(QStringLiteral("spSkinScrollBar2"));
    spSkinScrollBar2->setPageStep(25);
    syncScrollBar(TreeView1->verticalScrollBar(), spSkinScrollBar1);
    syncScrollBar(TreeView1->horizontalScrollBar(), spSkinScrollBar2);
    spSkinScrollBar1->hide();
    spSkinScrollBar2->hide();
}

void MainWindow::createWebBrowser() {
    webBrowser = new WebView(canvas());
    webBrowser->setObjectName(QStringLiteral("webBrowser"));
    webBrowser->setGeometry(10, 10, 522, 300);
    // PopupMenu comes from createBackground(), which must have run before this.
    webBrowser->setContextMenu(PopupMenu);
    webBrowser->hide();
    globals().webBrowser = webBrowser;
}

void MainWindow::startClassroomLink() {
    using namespace classroom;
    QString problem;
    const ClassroomSettings settings = ClassroomSettings::fromEnvironment(&problem);
    classroom_ = std::make_unique<ClassroomLink>(settings);
    ClassroomLink* link = classroom_.get();
    // The signals are connected before Start(), so that nothing the link announces while starting
    // is missed.
    connect(link, &ClassroomLink::teacherConnectedChanged, this,
            [](bool connected) { globals().teacherConnected = connected; });
    connect(link, &ClassroomLink::signedInChanged, this, [](bool in) { globals().signedIn = in; });
    connect(link, &ClassroomLink::teacherAddressChanged, this,
            [](const QString& address) { globals().teacherAddress = address.left(20); });
    // The message window is built with the first message a teacher sends.
    connect(link, &ClassroomLink::teacherMessage, this, [this](const QString& text) {
        if (!teacherMessages_) teacherMessages_ = new TeacherMessageWindow(this);
        teacherMessages_->showMessage(text);
    });
    // Queued, so the message window opens from the event loop after the code that reported the
    // lost link has returned, and not in the middle of it.
    connect(
        link, &ClassroomLink::linkEnded, this,
        [] { ShowMsgWnd(linkLostMessage(), linkLostCaption(), 1); }, Qt::QueuedConnection);
    // Only a link that started is made known to the reports. After a failure the object stays in
    // classroom_ but is not registered.
    if (link->Start(&problem)) {
        setClassroomLink(link);
        return;
    }
    // Said once, in the course's own message window over the first screen (a
    // second copy on this computer is told so); the program runs on without
    // the link.
    const QString message = startFailureMessage(diagnoseStartFailure(settings));
    // The timer is bound to this window, so the message is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [message] { ShowMsgWnd(message, networkMessageCaption(), 1); });
}

void MainWindow::stopClassroomLink() {
    if (!classroom_) return;
    // The order matters: the goodbye is queued as a report, the flush sends out what is waiting,
    // and only then is the link withdrawn and stopped.
    classroom::reportBye();
    classroom_->flushReports();
    classroom::setClassroomLink(nullptr);
    classroom_->Stop();
}

void MainWindow::ChangeLang() {
    // The course keyboard stays in force for the whole run.
    if (!CourseKeyboard::isInstalled()) CourseKeyboard::install();
}

void MainWindow::setKeyDownHandler(std::function<bool(QKeyEvent*)> handler) {
    keyDownHandler_ = std::move(handler);
}

void MainWindow::ExitMouseUp() {
    if (ShowMsgWnd(exitQuestion(), QString(), 3) != 1) return;
    // Set before close(), so that closeEvent() does not ask the same question again.
    quitting_ = true;
    close();
}

void MainWindow::quitNow(int exitCode) {
    // Leaves without a question and, unlike closeEvent(), without retrying the unstored writes.
    // The caller's exit code is passed on.
    quitting_ = true;
    FormDestroy();
    QCoreApplication::exit(exitCode);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The question comes only when the window is closed by other means than the exit button, for
    // example from its title bar. Any answer but 1 keeps the program running.
    if (!quitting_ && ShowMsgWnd(exitQuestion(), QString(), 3) != 1) {
        event->ignore();
        return;
    }
    quitting_ = true;
    // The last attempt to store what is still waiting is made before anything is shut down; a text
    // comes back only if something remained unstored, and the pupil is shown it.
    if (const QString unstored = retryBeforeLeaving(*usrtable); !unstored.isEmpty())
        ShowMsgWnd(unstored, QStringLiteral("Анхаралтай!"), 1);
    event->accept();
    FormDestroy();
    QCoreApplication::quit();
}

bool MainWindow::isOwnWidget(QObject* object) const {
    // The filter also sees objects that are not widgets; the cast gives null for these and the
    // answer is then false.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == this;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // classroomScheduled_ lets only the first paint of the background through; later repaints
    // queue nothing.
    if (event->type() == QEvent::Paint && watched == Image1 && !classroomScheduled_) {
        // The rest of the shared controls and the link (its sockets) come
        // once the first screen is up, so that the pupil sees the course
        // without waiting for them.
        classroomScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            // The window may have been closed between the paint and this call, and the link must
            // not be started after FormDestroy().
            if (destroyed_) return;
            completeSharedControls();
            startClassroomLink();
        });
    }
    // Whatever a key or a click starts finds every shared control in place.
    if (!RichEdit1 && !destroyed_ && isActingInput(event->type())) completeSharedControls();
    // Qt first delivers a key to the window object behind the widgets. isWidgetType() leaves that
    // delivery out and makes the cast below valid.
    if (event->type() == QEvent::KeyPress && keyDownHandler_ && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Each key once: at the widget that has the focus (or a window without one).
        if (widget == QApplication::focusWidget() ||
            (widget->isWindow() && !QApplication::focusWidget())) {
            // A handler that returns true has used up the key, and the widget never receives it;
            // on false the key goes on as usual.
            if (keyDownHandler_(static_cast<QKeyEvent*>(event))) return true;
        }
    }
    // The button is read only after the event type is known, since the cast holds for mouse events
    // alone. Clicks in other top-level windows and in the family section are left to their normal
    // handling.
    if (event->type() == QEvent::MouseButtonPress && !isActiveWindow() && isOwnWidget(watched) &&
        globals().gameMode != 4 && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // A right click that brings the course back to the front opens its pop-up menu.
        activateWindow();
        PopupMenu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return Stage::eventFilter(watched, event);
}

void MainWindow::FormDestroy() {
    if (destroyed_) return;
    // Set before the rest, so that a call arriving while the link or the screen is being shut down
    // returns at once.
    destroyed_ = true;
    if (LangTimer) LangTimer->stop();
    // From here on no key, click or paint can build controls or start the link again.
    qApp->removeEventFilter(this);
    stopClassroomLink();
    // Ends the current screen with no successor. Even when called from the destructor this is
    // early enough for the screen to use the shared controls, because child widgets are destroyed
    // only after the destructor's body.
    switchScreen(nullptr);
}

}  // namespace tavolin
