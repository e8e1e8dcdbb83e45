/*
 * Builds the window in which a pupil works through one grammar sub-part and turns clicks into
 * changes of screen. The constructor places the form's shared widgets, creates its own buttons,
 * tabs, list and panel, and ends by opening the sub-part. A click either acts directly or sends an
 * event to handle, which asks state_ for a step, applies it, and has perform carry out the step's
 * actions in order. Those actions read the new mode and page from state_, and they share the
 * form's ADOTable1 as the store of exercises, so a store must be released or refiltered before
 * another use of it.
 */
#include "course/coursewindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>

#include "classroom/reports.h"
#include "course/coursetaskhost.h"
#include "course/coursewindowlooks.h"
#include "course/dictations.h"
#include "course/statisticsscreen.h"
#include "exercises/basetask.h"
#include "exercises/tasks.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/tabledataset.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/pendingwrites.h"
#include "shell/sectionchooser.h"
#include "shell/soundplayerwindow.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {

using namespace coursewindow;
using classroom::SubPartPage;

// Sub-parts are counted from 1 and the array from 0, so 3 gives names[2]; a number outside 1 to 4
// gives an empty string and never reaches the array.
QString subPartTitle(int subPart) {
    static const char* const names[] = {"Фонетикэ", "Лексикэ", "Морфологи", "Синтаксис"};
    return subPart >= 1 && subPart <= 4 ? QString::fromUtf8(names[subPart - 1]) : QString();
}

// The lambda captures nothing, so the factory can outlive the call; a test can pass its own
// factory to the constructor instead.
TaskFactory CourseWindow::defaultTaskFactory() {
    return [](int exType, TaskHost& host) { return makeTask(exType, host); };
}

// ---- Construction ----------------------------------------------------------

CourseWindow::CourseWindow(MainWindow* form, int subPart, TaskFactory taskFactory)
    : ScreenObject(form), DataFolder(QDir::currentPath()), SubPart(subPart) {
    // Set before anything is built; the destructor clears it again, but only if it still points to
    // this window.
    globals().courseWindow = this;
    form_->TreeView1->setGeometry(130, 90, 620, 390);
    form_->TreeView1->hide();
    connect(form_->TreeView1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem*) { openSelectedNode(); });
    form_->spSkinScrollBar1->setGeometry(750, 90, 16, 390);
    form_->spSkinScrollBar2->setGeometry(130, 480, 620, 16);
    form_->RichEdit1->setGeometry(50, 90, 700, 400);
    setBackgroundColour(form_->RichEdit1, kPanelColour, false);
    WebView* browser = form_->webBrowser;
    browser->setGeometry(40, 90, 725, 270);
    connect(browser, &WebView::beforeNavigate, this, &CourseWindow::beforeNavigate);
    connect(browser, &WebView::navigationComplete, this, [this] { navigationComplete(); });
    // The host must exist before createTasks, which hands a reference to it to the factory for
    // each type.
    host_ = std::make_unique<CourseTaskHost>(*form_);
    createTasks(taskFactory);
    createLabels();
    createBottomButtons();
    createPageButtons();
    createTabs();
    createItemList();
    createSubPartPanel();
    // This has to come last: it hides, moves and repaints widgets that the create methods above
    // have only just made, and those pointers are null until then.
    openSubPart(subPart);
}

// The form's widgets outlive this window, so they are hidden and disconnected here rather than
// deleted. The order matters: the running exercise is released while the objects in Tasks still
// exist, and the tasks go before host_, which they were given by reference.
CourseWindow::~CourseWindow() {
    if (WebView* browser = form_->webBrowser) {
        // Disconnecting comes before the blank page is loaded; otherwise that navigation would
        // call beforeNavigate and navigationComplete on a window already being destroyed.
        disconnect(browser, nullptr, this, nullptr);
        browser->navigate(QStringLiteral("about:blank"));
        browser->hide();
    }
    if (TopicState::runsItem(state_.mode())) releaseExercise();
    dictations_.reset();
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    form_->RichEdit1->hide();
    if (SoundPlayerWindow* player = builtSoundPlayerWindow()) player->hide();
    for (auto& task : Tasks)
        task.reset();
    // A newer course window may have registered itself before this one is destroyed, and its
    // pointer must not be wiped out.
    if (globals().courseWindow == this) globals().courseWindow = nullptr;
}

// The exercise type is used directly as the index. Tasks has kLastType + 1 = 17 slots, so types 2
// to 16 fit and slots 0 and 1 stay null. An empty factory leaves the whole array null, and a
// factory may also return null for a type, so a slot has to be tested before use.
void CourseWindow::createTasks(const TaskFactory& taskFactory) {
    if (!taskFactory) return;
    for (int type = kFirstType; type <= kLastType; ++type)
        Tasks[type] = taskFactory(type, *host_);
}

// The button is shown at once, so a caller that wants it hidden at first must hide it, as
// createPageButtons does. The looks are not set here, because for the bottom buttons they depend
// on the sub-part and page and come from reloadPictures.
PictureButton* CourseWindow::button(const char* name, const QRect& place, const QString& hint) {
    auto* b = make<PictureButton>();
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setToolTip(hint);
    b->setAttribute(Qt::WA_TranslucentBackground);
    b->show();
    return b;
}

// Unlike a button, a tab starts hidden; it appears only when its page is opened.
ActivePicture* CourseWindow::tab(const char* name, const QRect& place) {
    auto* t = make<ActivePicture>();
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(place);
    t->hide();
    return t;
}

void CourseWindow::createLabels() {
    SectionLabel = make<QLabel>();
    SectionLabel->setObjectName(QStringLiteral("SectionLabel"));
    SectionLabel->setGeometry(50, 20, 390, 22);
    TopicLabel = make<QLabel>();
    TopicLabel->setObjectName(QStringLiteral("TopicLabel"));
    TopicLabel->setGeometry(450, 20, 300, 22);
    for (QLabel* label : {SectionLabel, TopicLabel}) {
        label->setFont(courseFont(16));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->show();
    }
}

void CourseWindow::createBottomButtons() {
    ExitButton = button("ExitButton", {755, 8, 32, 35}, QStringLiteral("Гараха"));
    connect(ExitButton, &ActivePicture::released, this, [this] { form_->ExitMouseUp(); });
    HomeButton = button("HomeButton", {542, 561, 44, 31}, QStringLiteral("Тус бүлэгһөө гараха"));
    connect(HomeButton, &ActivePicture::released, this, [this] { leaveCourse(); });
    VocabButton = button("VocabButton", {675, 556, 38, 34}, QStringLiteral("Толи"));
    connect(VocabButton, &ActivePicture::released, this, [] { ShowVocabulary(); });
    PracticeButton = button("PracticeButton", {593, 563, 44, 28},
                            QStringLiteral("Даабаринууд, диктантнууд, шалгалта"));
    connect(PracticeButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::PracticeButton); });
    TablesButton = button("TablesButton", {642, 560, 29, 32}, QStringLiteral("Хүсэнэгтэ"));
    // The step is first asked for without being applied, so that no address is looked up in a mode
    // that ignores the button. The state changes only once there is an address; without one the
    // current page stays as it is. The page is opened after handle, when the actions that leave
    // the old page have run.
    connect(TablesButton, &ActivePicture::released, this, [this] {
        if (!state_.step(TopicEvent::TablesButton).handled) return;
        if (const auto address = tablesAddress()) {
            handle(TopicEvent::TablesButton);
            openTables(*address);
        }
    });
    StatButton = button("StatButton", {719, 551, 40, 42},
                        QStringLiteral("Хэжэ дүүргэһэн даабариин дүнгэй бүридхэл"));
    connect(StatButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::StatisticsButton); });
    HelpButton = button("HelpButton", {760, 542, 31, 31}, QStringLiteral("Лаблаха/Туһалха"));
    // The help page is chosen by the mode at the moment of the click, so the handler reads the
    // state then and not when the button is created.
    connect(HelpButton, &ActivePicture::released, this,
            [this] { ShowHelp(QString::fromLatin1(TopicState::helpPage(state_.mode()))); });
    ContentsButton =
        button("ContentsButton", {473, 560, 32, 33}, QStringLiteral("Гаршагта шэлжэхэ"));
    // While the statistics are open this button belongs to them and returns to their list; the
    // event does not reach the state machine.
    connect(ContentsButton, &ActivePicture::released, this, [this] {
        if (statistics_) return statistics_->backToList();
        handle(TopicEvent::ContentsButton);
    });
    PrevButton = button("PrevButton", {400, 562, 31, 31}, QStringLiteral("Хойшоо"));
    connect(PrevButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::PreviousButton); });
    NextButton = button("NextButton", {434, 560, 31, 31}, QStringLiteral("Урагшаа"));
    connect(NextButton, &ActivePicture::released, this, [this] { handle(TopicEvent::NextButton); });
    MenuButton = button("MenuButton", {26, 478, 33, 33}, QStringLiteral("Шэлэхэ меню"));
    connect(MenuButton, &ActivePicture::released, this, [this] { toggleSubPartPanel(); });
}

void CourseWindow::createPageButtons() {
    CheckButton = button("CheckButton", {640, 57, 29, 28}, QStringLiteral("Хэһэн даабари шалгаха"));
    CheckButton->setLooks(picture(QStringLiteral("error0_1_2.bmp")),
                          picture(QStringLiteral("error1_1_2.bmp")));
    connect(CheckButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::CheckButton); });
    PlayButton = button("PlayButton", {670, 55, 29, 28}, QStringLiteral("Диктант уншажа эхилхэ"));
    PlayButton->setLooks(picture(QStringLiteral("play0_1_2.bmp")),
                         picture(QStringLiteral("play1_1_2.bmp")));
    connect(PlayButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::DictationPlay); });
    CloseButton = button("CloseButton", {730, 56, 25, 25}, QStringLiteral("Хааха"));
    CloseButton->setLooks(picture(QStringLiteral("close0_1_2.bmp")),
                          picture(QStringLiteral("close1_1_2.bmp")));
    connect(CloseButton, &ActivePicture::released, this,
            [this] { handle(TopicEvent::CloseButton); });
    RollButton = make<ActivePicture>();
    RollButton->setObjectName(QStringLiteral("RollButton"));
    RollButton->setToolTip(QStringLiteral("Сонхо хуряаха"));
    // Pressing only changes the look, and the rolling itself waits for the release. In a mode that
    // refuses rolling, the press is sent as an event of its own and the held look is not loaded.
    connect(RollButton, &ActivePicture::pressed, this, [this] {
        if (TopicState::rollRefused(state_.mode())) {
            handle(TopicEvent::RollPress);
            return;
        }
        // The held look: rolling up shows it raised, rolling down lowered.
        const bool rolled = state_.rolled();
        RollButton->load(
            picture(rolled ? QStringLiteral("Roll0_1_2.bmp") : QStringLiteral("roll1_1_2.bmp")));
        RollButton->move(704, rolled ? 70 : 58);
    });
    // The look is renewed after the event, so that it replaces the held look and follows the
    // rolled state which the event has left behind.
    connect(RollButton, &ActivePicture::released, this, [this] {
        handle(TopicEvent::RollButton);
        showRollLook();
    });
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* w : {static_cast<QWidget*>(CheckButton), static_cast<QWidget*>(PlayButton),
                       static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(RollButton)})
        w->hide();
}

// The three practice tabs send events to the state machine. The two tabs of the tables page only
// switch the browser between two local pages and leave the state alone.
void CourseWindow::createTabs() {
    ExercisesTab = tab("ExercisesTab", {60, 57, 147, 26});
    connect(ExercisesTab, &ActivePicture::released, this,
            [this] { handle(TopicEvent::ExercisesTab); });
    DictationsTab = tab("DictationsTab", {230, 57, 147, 25});
    connect(DictationsTab, &ActivePicture::released, this,
            [this] { handle(TopicEvent::DictationsTab); });
    ControlTab = tab("ControlTab", {400, 57, 117, 26});
    connect(ControlTab, &ActivePicture::released, this, [this] { handle(TopicEvent::ControlTab); });
    TablesTab = tab("TablesTab", {58, 56, 126, 26});
    connect(TablesTab, &ActivePicture::released, this, [this] {
        // A click on the tab that is already active is ignored, so the page is not loaded again
        // and the pupil keeps the place reached in it.
        if (tablesTabActive_) return;
        form_->webBrowser->navigate(DataFolder + QStringLiteral("/data/tables/1.htm"));
        showTablesTabs(true);
    });
    DictionaryTab = tab("DictionaryTab", {200, 54, 359, 27});
    connect(DictionaryTab, &ActivePicture::released, this, [this] {
        if (!tablesTabActive_) return;
        form_->webBrowser->navigate(DataFolder + QStringLiteral("/data/gramtoli/gramtoli.htm"));
        showTablesTabs(false);
    });
}

// Items run down a column and wrap into the next one, and Adjust lays them out again when the list
// is resized, as it is used in more than one place.
void CourseWindow::createItemList() {
    ItemList = make<QListWidget>();
    ItemList->setObjectName(QStringLiteral("ItemList"));
    ItemList->setFont(courseFont(15));
    ItemList->setCursor(Qt::PointingHandCursor);
    ItemList->setFlow(QListView::TopToBottom);
    ItemList->setWrapping(true);
    ItemList->setResizeMode(QListView::Adjust);
    ItemList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ItemList->hide();
    // The row sent with the event counts from 0 and reaches the actions as chosen.
    connect(ItemList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { handle(TopicEvent::ListChoice, ItemList->row(item)); });
}

// The labels are children of the panel and their names end in the sub-part number; eventFilter
// relies on both to recognise them. They stand 35 pixels apart, at heights 35, 70, 105 and 140.
void CourseWindow::createSubPartPanel() {
    SubPartPanel = make<QWidget>();
    SubPartPanel->setObjectName(QStringLiteral("SubPartPanel"));
    SubPartPanel->setGeometry(20, 267, 203, 265);
    SubPartPanel->setAttribute(Qt::WA_TranslucentBackground);
    auto* image = new Picture(SubPartPanel);
    image->setGeometry(0, 0, 203, 265);
    image->load(picture(QStringLiteral("panel_%1.bmp").arg(SubPart)));
    for (int n = 1; n <= 4; ++n) {
        auto* label = new QLabel(subPartTitle(n), SubPartPanel);
        label->setObjectName(QStringLiteral("SubPartLabel%1").arg(n));
        label->setFont(courseFont(21));
        label->setGeometry(25, 35 * n, 170, 24);
        label->setAttribute(Qt::WA_TranslucentBackground);
        // A plain QLabel has no click signal, so its mouse events are caught by this window's
        // filter.
        label->installEventFilter(this);
    }
    SubPartPanel->hide();
}

// ---- The state machine -----------------------------------------------------

TopicContext CourseWindow::context() const {
    // A closed table counts as having no records, so there is no next item then. With 5 records,
    // index 3 has a next item (4 < 5) and index 4 has none. hasControlItems is not set here:
    // handle fills it in for the control tab, because finding it out changes the table's filter.
    TopicContext c;
    const int count = form_->ADOTable1->isOpen() ? form_->ADOTable1->recordCount() : 0;
    c.hasNextItem = ExerciseIndex + 1 < count;
    c.hasPreviousItem = ExerciseIndex > 0;
    return c;
}

// Returns true when the step must be dropped. This runs before the state is applied, so a refusal
// leaves both the state and the screen as they were. Steps without a PlayDictation action pass at
// once.
bool CourseWindow::refuseUnavailable(const TopicStep& step, int chosen) {
    // A dictation that cannot be written is refused before anything of it
    // is shown: the pupil is told and the list stays.
    if (!step.actions.contains(TopicAction::PlayDictation)) return false;
    const int index = chosenDictation(chosen);
    // Without an open dictations tab or a valid choice the step is dropped silently, as there is
    // no dictation to give a reason for.
    if (!dictations_ || index < 0) return true;
    const QString refused = dictations_->refusal(index);
    if (refused.isEmpty()) return false;
    ShowMsgWnd(refused, kAttention, 1);
    return true;
}

// Takes an event through the state machine: ask for the step, check it, apply it, then run its
// actions. An event that the current mode does not handle ends here without effect. The argument
// chosen carries a list row or a sub-part number, depending on the event, and is -1 when there is
// none.
void CourseWindow::handle(TopicEvent event, int chosen) {
    TopicContext c = context();
    // Whether the topic has control items must be known before the real step is asked for, and
    // counting them means refiltering the shared table. The first call of step therefore only
    // checks that the mode accepts the tab at all, so that a refused click does not disturb the
    // table.
    if (event == TopicEvent::ControlTab && state_.step(event).handled) {
        // The dictation store leaves ADOTable1 before it is filtered.
        endDictation();
        c.hasControlItems = filterTopic(255) > 0;
        form_->ADOTable1->first();
    }
    const TopicStep step = state_.step(event, c);
    if (!step.handled || refuseUnavailable(step, chosen)) return;
    // The old page is kept because apply may change it, and some actions need to know where the
    // pupil came from.
    const int fromPage = state_.page();
    // The state is applied before the actions run, since they read it: reloadPictures, for
    // example, builds its file names from the new page number.
    state_.apply(event, c);
    for (TopicAction action : step.actions)
        perform(action, event, chosen, fromPage);
}

// Carries out one action of a step whose state is already applied. The actions depend on their
// order in the step, so a new one has to be placed with care there as well as handled here. Only
// OpenStatistics and StartItem use fromPage.
void CourseWindow::perform(TopicAction action, TopicEvent event, int chosen, int fromPage) {
    switch (action) {
        case TopicAction::ReleaseExercise:
            releaseExercise();
            break;
        case TopicAction::DestroyStatistics:
            destroyStatistics();
            break;
        case TopicAction::OpenStatistics:
            openStatistics(fromPage);
            break;
        case TopicAction::EndDictation:
            endDictation();
            break;
        case TopicAction::PlayDictation:
            playDictation(chosen);
            break;
        case TopicAction::CheckDictation:
            if (dictations_) dictations_->Check();
            break;
        case TopicAction::BackToDictationList:
            backToDictationList();
            break;
        case TopicAction::CloseTables:
            closeTables();
            break;
        case TopicAction::HideTask:
            if (running_) running_->HideAll();
            break;
        case TopicAction::ShowTask:
            if (running_) running_->ShowAll();
            break;
        case TopicAction::RollUp:
            rollUp();
            break;
        case TopicAction::RollDown:
            rollDown();
            break;
        case TopicAction::OpenPractice:
            openPractice();
            break;
        case TopicAction::OpenTables:
            break;  // the tables button opens the page itself
        case TopicAction::ClosePage:
            closePage();
            break;
        case TopicAction::ShowExercises:
            showExercises();
            break;
        case TopicAction::OpenControl:
            openControl();
            break;
        case TopicAction::StartItem:
            startChosenItem(event, chosen, fromPage);
            break;
        case TopicAction::CheckItem:
            CheckItem();
            break;
        case TopicAction::SummarizeControl:
            summarizeControl();
            break;
        case TopicAction::ShowDictations:
            showDictations();
            break;
        case TopicAction::TreeNext:
            treeStep(true);
            break;
        case TopicAction::TreePrevious:
            treeStep(false);
            break;
        case TopicAction::TreeContents:
            showContents();
            break;
        case TopicAction::BrowserForward:
            form_->webBrowser->forward();
            break;
        case TopicAction::BrowserBack:
            // At 0 or below the button does nothing, which keeps the pupil from going back past
            // the page where counting began. A step back takes 2 off the counter, so 3 becomes 1.
            if (backCounter_ > 0) {
                form_->webBrowser->back();
                backCounter_ -= 2;
            }
            break;
        case TopicAction::OpenTheoryTopic:
            break;  // followTheoryLink does it
        case TopicAction::OpenSubPart:
            // For this action chosen is a sub-part number from 1 to 4, not a list row.
            openSubPart(chosen);
            break;
        case TopicAction::MessageNotChecked:
            ShowMsgWnd(QStringLiteral("Тус даабари шалгагдаагүй байна!"), kAttention, 1);
            break;
        case TopicAction::MessageLastExercise:
            form_->RichEdit1->clear();
            ShowMsgWnd(QStringLiteral("Тус бүлэгэй һүүлшын даабари хэбэт"), QStringLiteral(" "), 1);
            break;
        case TopicAction::MessageFirstExercise:
            ShowMsgWnd(QStringLiteral("Тус бүлэгэй түрүүшын даабари хэбэт"), kAttention, 1);
            break;
        case TopicAction::MessageTheoryClosed:
            ShowMsgWnd(QStringLiteral("Теориин бүлэгүүд түр зуура хаагдаатай байна"), kAttention,
                       1);
            break;
    }
}

// ---- Sub-part ----------------------------------------------------------------

QString CourseWindow::suffix() const {
    // Sub-part 3 on page 2 gives "_3_2.bmp", which reloadPictures joins to a name and a look
    // number, as in "home0_3_2.bmp". The page is read from state_, so the state must be up to date
    // before this is called.
    return QStringLiteral("_%1_%2.bmp").arg(SubPart).arg(state_.page());
}

void CourseWindow::loadBackground(const QString& name) {
    form_->Image1->load(picture(name));
}

// The table is shared and may still hold another store, so it is closed first. Sub-part 2 opens
// "ex2". The path is relative to the current directory. On false, the table's lastFailure and
// lastError give the reason.
bool CourseWindow::openExerciseStore(int subPart) {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    return table.open(QStringLiteral("./data/ex"), QStringLiteral("ex%1").arg(subPart));
}

// Puts the window into the starting state of a sub-part, both at construction and when the pupil
// switches. A number outside 1 to 4 changes nothing, which also protects the colour lookup by
// subPart - 1 below.
void CourseWindow::openSubPart(int subPart) {
    if (subPart < 1 || subPart > 4) return;
    SubPart = subPart;
    // The mode is kept while the page returns to 1 and the rolled state is dropped. This must
    // precede reloadPictures, whose file names contain the page.
    state_.reset(state_.mode(), 1, false);
    // A failure is reported but does not stop the method: the tree and theory can still be shown,
    // and context counts a closed table as empty. A store in an old format gets the table's own
    // explanation, other failures a general message.
    if (!openExerciseStore(subPart)) {
        const TableDataset& table = *form_->ADOTable1;
        if (table.lastFailure() == TableDataset::Failure::OldFormat)
            ShowMsgWnd(table.lastError(), QStringLiteral("Анхаралтай!"), 1);
        else
            QMessageBox::critical(canvas(), QStringLiteral("No database!"),
                                  QStringLiteral("Error in starting ADO!"));
    }
    // The store has just been opened without a filter, so no topic's items are selected and the
    // next run must filter it again.
    runTopic_ = -1;
    MenuButton->show();
    MenuButton->raise();
    for (QWidget* w : {static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(RollButton),
                       static_cast<QWidget*>(CheckButton), static_cast<QWidget*>(PlayButton),
                       static_cast<QWidget*>(ItemList), static_cast<QWidget*>(form_->webBrowser),
                       static_cast<QWidget*>(form_->RichEdit1)})
        w->hide();
    hidePracticeTabs();
    TablesTab->hide();
    DictionaryTab->hide();
    clearLabels();
    loadBackground(QStringLiteral("start%1.bmp").arg(subPart));
    const QColor colour = globals().subPartColours[subPart - 1];
    setBackgroundColour(form_->TreeView1, colour, false);
    PrevButton->move(subPart == 1   ? QPoint(400, 562)
                     : subPart == 4 ? QPoint(400, 560)
                                    : QPoint(399, 560));
    HomeButton->move(subPart == 3   ? QPoint(539, 559)
                     : subPart == 4 ? QPoint(542, 559)
                                    : QPoint(542, 561));
    reloadPictures();
    loadTree();
    // The tree has to be loaded before its first topic can be asked for. A topic that is already
    // set is kept.
    if (Topic == -1) Topic = tree_.firstTopic();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Topics));
}

// Gives the bottom buttons the pictures of the current sub-part and page, so it must run again
// whenever either changes. In the names 0 marks the normal look and 1 the second one.
void CourseWindow::reloadPictures() {
    const QString s = suffix();
    struct Look {
        PictureButton* button;
        const char* name;
    };
    const Look looks[] = {
        {HomeButton, "home"},      {VocabButton, "toli"}, {PracticeButton, "dict"},
        {TablesButton, "tab"},     {StatButton, "stat"},  {HelpButton, "help"},
        {ContentsButton, "arrow"}, {PrevButton, "prev"},  {NextButton, "next"}};
    QStringList missing;
    for (const Look& look : looks) {
        const QString name = QString::fromLatin1(look.name);
        const QString normal = picture(name + QStringLiteral("0") + s);
        // Missing files are gathered and reported once after the loop, since a message per button
        // could mean nine boxes in a row. Only the normal looks are checked.
        if (contentFile(normal).isEmpty()) missing << normal;
        look.button->setLooks(normal, picture(name + QStringLiteral("1") + s));
    }
    ExitButton->setLooks(picture(QStringLiteral("exit0") + s), {});
    // The menu pictures depend on the sub-part alone, so their names have no page number.
    MenuButton->setLooks(picture(QStringLiteral("menu0_%1.bmp").arg(SubPart)),
                         picture(QStringLiteral("menu1_%1.bmp").arg(SubPart)));
    if (!missing.isEmpty())
        QMessageBox::critical(canvas(), QStringLiteral("Error"),
                              QStringLiteral("Image files are destroyed"));
}

void CourseWindow::toggleSubPartPanel() {
    if (SubPartPanel->isVisible()) {
        hideSubPartPanel();
        return;
    }
    SubPartPanel->show();
    SubPartPanel->raise();
    // The panel covers x 20 to 223 and y 267 to 532, and the menu button at (26, 478) lies inside
    // it. Without this second raise the panel would hide the button that closes it.
    MenuButton->raise();
}

void CourseWindow::hideSubPartPanel() {
    SubPartPanel->hide();
    MenuButton->move(26, 478);
}

// The underline set by the press is removed in any case. Letting go outside the label cancels the
// choice, and choosing the sub-part already open does nothing and leaves the panel up.
void CourseWindow::panelLabelReleased(int subPart, QLabel* label, QPoint pos) {
    QFont font = label->font();
    font.setUnderline(false);
    label->setFont(font);
    if (!label->rect().contains(pos) || subPart == SubPart) return;
    handle(TopicEvent::SubPartSwitch, subPart);
    hideSubPartPanel();
    form_->webBrowser->hide();
    ItemList->hide();
}

// Makes the panel's labels behave like links: the press underlines, the release chooses. Both
// events are consumed by returning true; other events, and other objects, go on to the base class.
bool CourseWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && label->parent() == SubPartPanel) {
        // One digit is enough because the labels are numbered 1 to 4; "SubPartLabel3" gives 3.
        const int n = label->objectName().right(1).toInt();
        if (event->type() == QEvent::MouseButtonPress) {
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it, so the position goes along for panelLabelReleased to test.
            panelLabelReleased(n, label, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
    }
    return ScreenObject::eventFilter(watched, event);
}

// ---- Statistics -------------------------------------------------------------

// The next and previous buttons show their statistics looks and do nothing
// (the state machine ignores them in this mode) until the page is closed.
void CourseWindow::openStatistics(int fromPage) {
    form_->Image1->load(StatisticsModel::listBackground(SubPart));
    // The tree is hidden from the practice page too: it may be rolled over it.
    for (QWidget* w :
         {static_cast<QWidget*>(ItemList), static_cast<QWidget*>(RollButton),
          static_cast<QWidget*>(CheckButton), static_cast<QWidget*>(PlayButton),
          static_cast<QWidget*>(form_->RichEdit1), static_cast<QWidget*>(form_->TreeView1),
          static_cast<QWidget*>(form_->spSkinScrollBar1),
          static_cast<QWidget*>(form_->spSkinScrollBar2), static_cast<QWidget*>(form_->webBrowser)})
        w->hide();
    hidePracticeTabs();
    // Coming from page 1, the topic labels and the sub-part panel may still be showing, and they
    // have no place over the statistics.
    if (fromPage == 1) {
        clearLabels();
        hideSubPartPanel();
    }
    // The general looks are set first, because this call also covers the next and previous buttons
    // and would otherwise overwrite the statistics looks given to them below.
    reloadPictures();
    NextButton->setLooks(picture(QStringLiteral("next3_%1_2.bmp").arg(SubPart)), {});
    PrevButton->setLooks(picture(QStringLiteral("prev3_%1_2.bmp").arg(SubPart)), {});
    CloseButton->move(730, 56);
    CloseButton->show();
    CloseButton->raise();
    // The screen writes into this window's own SectionLabel, which is why destroyStatistics shows
    // the label again after the screen is gone.
    statistics_ = std::make_unique<StatisticsScreen>(form_, SubPart, SectionLabel);
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Statistics));
}

void CourseWindow::destroyStatistics() {
    statistics_.reset();
    runTopic_ = -1;  // the exercise store was reopened unfiltered
    SectionLabel->show();
}

// Leaves for the section chooser, but only on answer 1 to the question; another answer keeps the
// course open.
void CourseWindow::leaveCourse() {
    if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
    // Results not yet stored get one more try before the window goes. If something still cannot be
    // stored the pupil is told, but leaving goes on.
    if (const QString unstored = retryBeforeLeaving(*form_->usrtable); !unstored.isEmpty())
        ShowMsgWnd(unstored, kAttention, 1);
    form_->RichEdit1->hide();
    form_->TreeView1->hide();
    // The switch stays last, so that nothing of this window is touched after the form has been
    // given to the new screen.
    switchScreen(new SectionChooser(form_));
}

}  // namespace tavolin
