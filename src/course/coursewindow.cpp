#include "course/coursewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <exception>

#include "classroom/reports.h"
#include "course/coursetaskhost.h"
#include "course/dictations.h"
#include "course/dictionarywindow.h"
#include "course/resultdialog.h"
#include "course/statisticsscreen.h"
#include "exercises/basetask.h"
#include "exercises/controlsummary.h"
#include "exercises/exerciserecord.h"
#include "exercises/tasks.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/tabledataset.h"
#include "platform/textcodec.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/soundplayerwindow.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

using classroom::SubPartPage;

const QString kPictures = QStringLiteral("./images/1part/grammar/");
const QString kAttention = QStringLiteral("Анхаралтай!");
const QColor kPanelColour(228, 228, 228);
const QColor kExerciseListColour(222, 222, 222);
const QColor kDictationListColour(227, 227, 227);

QString picture(const QString& name) {
    return kPictures + name;
}

void setBackgroundColour(QWidget* widget, const QColor& colour, bool border) {
    widget->setStyleSheet(QStringLiteral("%1{background:%2;%3}")
                              .arg(QString::fromLatin1(widget->metaObject()->className())
                                       .section(QStringLiteral("::"), -1),
                                   colour.name(),
                                   border ? QStringLiteral("border:1px solid #808080;")
                                          : QStringLiteral("border:none;")));
}

}  // namespace

QString subPartTitle(int subPart) {
    static const char* const names[] = {"Фонетикэ", "Лексикэ", "Морфологи", "Синтаксис"};
    return subPart >= 1 && subPart <= 4 ? QString::fromUtf8(names[subPart - 1]) : QString();
}

TaskFactory CourseWindow::defaultTaskFactory() {
    return [](int exType, TaskHost& host) { return makeTask(exType, host); };
}

// ---- Construction ----------------------------------------------------------

CourseWindow::CourseWindow(MainWindow* form, int subPart, TaskFactory taskFactory)
    : ScreenObject(form), DataFolder(QDir::currentPath()), SubPart(subPart) {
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
    host_ = std::make_unique<CourseTaskHost>(*form_);
    createTasks(taskFactory);
    createLabels();
    createBottomButtons();
    createPageButtons();
    createTabs();
    createItemList();
    createSubPartPanel();
    openSubPart(subPart);
}

CourseWindow::~CourseWindow() {
    if (WebView* browser = form_->webBrowser) {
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
    if (SoundPlayerWindow* player = soundPlayerWindow()) player->hide();
    for (auto& task : Tasks)
        task.reset();
    if (globals().courseWindow == this) globals().courseWindow = nullptr;
}

void CourseWindow::createTasks(const TaskFactory& taskFactory) {
    if (!taskFactory) return;
    for (int type = kFirstType; type <= kLastType; ++type)
        Tasks[type] = taskFactory(type, *host_);
}

PictureButton* CourseWindow::button(const char* name, const QRect& place, const QString& hint) {
    auto* b = make<PictureButton>();
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setToolTip(hint);
    b->setAttribute(Qt::WA_TranslucentBackground);
    b->show();
    return b;
}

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
    connect(HelpButton, &ActivePicture::released, this,
            [this] { ShowHelp(QString::fromLatin1(TopicState::helpPage(state_.mode()))); });
    ContentsButton =
        button("ContentsButton", {473, 560, 32, 33}, QStringLiteral("Гаршагта шэлжэхэ"));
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
    connect(RollButton, &ActivePicture::released, this, [this] {
        handle(TopicEvent::RollButton);
        showRollLook();
    });
    for (QWidget* w : {static_cast<QWidget*>(CheckButton), static_cast<QWidget*>(PlayButton),
                       static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(RollButton)})
        w->hide();
}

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
    connect(ItemList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { handle(TopicEvent::ListChoice, ItemList->row(item)); });
}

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
        label->installEventFilter(this);
    }
    SubPartPanel->hide();
}

// ---- The state machine -----------------------------------------------------

TopicContext CourseWindow::context() const {
    TopicContext c;
    const int count = form_->ADOTable1->isOpen() ? form_->ADOTable1->recordCount() : 0;
    c.hasNextItem = ExerciseIndex + 1 < count;
    c.hasPreviousItem = ExerciseIndex > 0;
    return c;
}

bool CourseWindow::refuseUnavailable(const TopicStep& step, int chosen) {
    // A dictation that cannot be written is refused before anything of it
    // is shown: the pupil is told and the list stays.
    if (!step.actions.contains(TopicAction::PlayDictation)) return false;
    const int index = chosenDictation(chosen);
    if (!dictations_ || index < 0) return true;
    const QString refused = dictations_->refusal(index);
    if (refused.isEmpty()) return false;
    ShowMsgWnd(refused, kAttention, 1);
    return true;
}

void CourseWindow::handle(TopicEvent event, int chosen) {
    TopicContext c = context();
    if (event == TopicEvent::ControlTab && state_.step(event).handled) {
        // The dictation store leaves ADOTable1 before it is filtered.
        endDictation();
        c.hasControlItems = filterTopic(255) > 0;
        form_->ADOTable1->first();
    }
    const TopicStep step = state_.step(event, c);
    if (!step.handled || refuseUnavailable(step, chosen)) return;
    const int fromPage = state_.page();
    state_.apply(event, c);
    for (TopicAction action : step.actions)
        perform(action, event, chosen, fromPage);
}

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
            if (backCounter_ > 0) {
                form_->webBrowser->back();
                backCounter_ -= 2;
            }
            break;
        case TopicAction::OpenTheoryTopic:
            break;  // followTheoryLink does it
        case TopicAction::OpenSubPart:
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

// ---- Sub-part, tree and theory pages --------------------------------------------

QString CourseWindow::suffix() const {
    return QStringLiteral("_%1_%2.bmp").arg(SubPart).arg(state_.page());
}

void CourseWindow::loadBackground(const QString& name) {
    form_->Image1->load(picture(name));
}

bool CourseWindow::openExerciseStore(int subPart) {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    return table.open(QStringLiteral("./data/ex"), QStringLiteral("ex%1").arg(subPart));
}

void CourseWindow::openSubPart(int subPart) {
    if (subPart < 1 || subPart > 4) return;
    SubPart = subPart;
    state_.reset(state_.mode(), 1, false);
    if (!openExerciseStore(subPart))
        QMessageBox::critical(canvas(), QStringLiteral("No database!"),
                              QStringLiteral("Error in starting ADO!"));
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
    if (Topic == -1) Topic = tree_.firstTopic();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Topics));
}

void CourseWindow::loadTree() {
    QTreeWidget* view = form_->TreeView1;
    view->clear();
    treeItems_.clear();
    QString error;
    tree_ = TopicTree::load(QStringLiteral("./data/tree_%1.sav").arg(SubPart), &error)
                .value_or(TopicTree());
    if (tree_.isEmpty() && !error.isEmpty())
        QMessageBox::critical(canvas(), QStringLiteral("Error"),
                              QStringLiteral("error in Read file tree"));
    for (int n = 0; n < tree_.size(); ++n) {
        const TopicTree::Node& node = tree_.node(n);
        auto* item = node.parent < 0 ? new QTreeWidgetItem(view)
                                     : new QTreeWidgetItem(treeItems_.at(node.parent));
        item->setText(0, node.text);
        item->setData(0, Qt::UserRole, n);
        treeItems_.append(item);
    }
    view->collapseAll();
    view->raise();
    view->show();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
    selectNode(0);
}

int CourseWindow::selectedNode() const {
    QTreeWidgetItem* item = form_->TreeView1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CourseWindow::selectNode(int node) {
    if (node < 0 || node >= treeItems_.size()) return;
    form_->TreeView1->setCurrentItem(treeItems_.at(node));
}

void CourseWindow::openSelectedNode() {
    openNode(selectedNode());
}

void CourseWindow::setLabels(int node) {
    const QString topicText = tree_.node(node).text;
    const QString sectionText = tree_.node(tree_.topLevelAncestor(node)).text;
    TopicLabel->setText(shortLabel(topicText));
    TopicLabel->setToolTip(topicText);
    SectionLabel->setText(shortLabel(sectionText));
    SectionLabel->setToolTip(sectionText);
}

void CourseWindow::clearLabels() {
    for (QLabel* label : {SectionLabel, TopicLabel}) {
        label->clear();
        label->setToolTip(QString());
    }
}

int CourseWindow::filterTopic(int control) {
    TableDataset& table = *form_->ADOTable1;
    runTopic_ = Topic;
    if (!table.isOpen()) return 0;
    table.setFilter({{QStringLiteral("theme"), Topic}, {QStringLiteral("control"), control}});
    table.setSort(QStringLiteral("Num"));
    table.first();
    return table.recordCount();
}

void CourseWindow::fillExerciseList(int count) {
    ItemList->clear();
    for (int n = 1; n <= count; ++n)
        ItemList->addItem(QStringLiteral("Даабари %1").arg(n));
    if (count > 0) ItemList->setCurrentRow(0);
}

void CourseWindow::placeListUnderPage() {
    ItemList->setGeometry(270, 375, 250, 150);
    setBackgroundColour(ItemList, globals().subPartColours[SubPart - 1], true);
    ItemList->setGridSize(QSize(120, 20));
    ItemList->setWrapping(true);
}

void CourseWindow::placeListOnPracticePage(const QColor& colour) {
    ItemList->setGeometry(550, 100, 200, 390);
    setBackgroundColour(ItemList, colour, false);
    ItemList->setGridSize(QSize());
    ItemList->setWrapping(false);
}

void CourseWindow::openNode(int node) {
    if (!tree_.isTopic(node)) return;
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    setLabels(node);
    Topic = node;
    bool withList = false;
    if (state_.rolled()) {
        ItemList->hide();
    } else {
        ItemList->clear();
        const int m = state_.mode();
        if (m != 1 && m != 4 && m != 7) {
            const int count = filterTopic(0);
            placeListUnderPage();
            fillExerciseList(count);
            withList = count > 0;
        }
    }
    showTheoryPage(withList);
}

void CourseWindow::showTheoryPage(bool withList) {
    WebView* browser = form_->webBrowser;
    browser->setGeometry(40, 90, 725, withList ? 270 : 340);
    ItemList->setVisible(withList);
    if (withList) ItemList->raise();
    browser->show();
    browser->navigate(
        QStringLiteral("file://%1/data/theory/%2_%3.htm").arg(DataFolder).arg(Topic).arg(SubPart));
}

void CourseWindow::treeStep(bool forward) {
    const int from = selectedNode();
    if (from < 0) return;
    const int to = forward ? tree_.next(from) : tree_.previous(from);
    if (to == from) return;
    selectNode(to);
    openNode(to);
}

void CourseWindow::showContents() {
    form_->webBrowser->hide();
    ItemList->hide();
    clearLabels();
    form_->TreeView1->collapseAll();
    form_->TreeView1->show();
    form_->TreeView1->raise();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
}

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
        if (contentFile(normal).isEmpty()) missing << normal;
        look.button->setLooks(normal, picture(name + QStringLiteral("1") + s));
    }
    ExitButton->setLooks(picture(QStringLiteral("exit0") + s), {});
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
    MenuButton->raise();
}

void CourseWindow::hideSubPartPanel() {
    SubPartPanel->hide();
    MenuButton->move(26, 478);
}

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

bool CourseWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && label->parent() == SubPartPanel) {
        const int n = label->objectName().right(1).toInt();
        if (event->type() == QEvent::MouseButtonPress) {
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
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
    if (fromPage == 1) {
        clearLabels();
        hideSubPartPanel();
    }
    reloadPictures();
    NextButton->setLooks(picture(QStringLiteral("next3_%1_2.bmp").arg(SubPart)), {});
    PrevButton->setLooks(picture(QStringLiteral("prev3_%1_2.bmp").arg(SubPart)), {});
    CloseButton->move(730, 56);
    CloseButton->show();
    CloseButton->raise();
    statistics_ = std::make_unique<StatisticsScreen>(form_, SubPart, SectionLabel);
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Statistics));
}

void CourseWindow::destroyStatistics() {
    statistics_.reset();
    runTopic_ = -1;  // the exercise store was reopened unfiltered
    SectionLabel->show();
}

void CourseWindow::leaveCourse() {
    if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
    form_->RichEdit1->hide();
    form_->TreeView1->hide();
    switchScreen(new SectionChooser(form_));
}

// ---- Tables -------------------------------------------------------------------------

std::optional<QString> CourseWindow::tablesAddress() {
    if (TopicLabel->text().isEmpty()) return DataFolder + QStringLiteral("/data/tables/1.htm");
    const auto entry = tablesIndexEntry(QStringLiteral("./data/tree_t_%1.sav").arg(SubPart), Topic);
    if (!entry) return std::nullopt;
    if (entry->trimmed() == QStringLiteral("0")) {
        ShowMsgWnd(QStringLiteral("Энэ һэдэбэй хүсэнэгтэ үгы"), QString(), 1);
        return std::nullopt;
    }
    return DataFolder + QStringLiteral("/data/tables/") + entry->trimmed() + QStringLiteral(".htm");
}

void CourseWindow::openTables(const QString& address) {
    WebView* browser = form_->webBrowser;
    backCounter_ = -1;
    countNavigations_ = true;
    browser->setGeometry(45, 95, 710, 425);
    browser->show();
    browser->navigate(address);
    loadBackground(QStringLiteral("pract0") + suffix());
    hideSubPartPanel();
    showTablesTabs(true);
    for (QWidget* w :
         {static_cast<QWidget*>(form_->TreeView1), static_cast<QWidget*>(form_->spSkinScrollBar1),
          static_cast<QWidget*>(form_->spSkinScrollBar2), static_cast<QWidget*>(ItemList),
          static_cast<QWidget*>(PlayButton), static_cast<QWidget*>(CheckButton)})
        w->hide();
    CloseButton->move(730, 58);
    CloseButton->show();
    CloseButton->raise();
    reloadPictures();
}

void CourseWindow::showTablesTabs(bool tablesActive) {
    tablesTabActive_ = tablesActive;
    TablesTab->load(picture(QStringLiteral("hus%1_%2.bmp").arg(tablesActive ? 1 : 0).arg(SubPart)));
    DictionaryTab->load(
        picture(QStringLiteral("gramtoli%1_%2.bmp").arg(tablesActive ? 0 : 1).arg(SubPart)));
    TablesTab->show();
    DictionaryTab->show();
    TablesTab->raise();
    DictionaryTab->raise();
}

void CourseWindow::closeTables() {
    clearLabels();
    form_->webBrowser->hide();
    countNavigations_ = false;
    TablesTab->hide();
    DictionaryTab->hide();
}

void CourseWindow::navigationComplete() {
    if (countNavigations_) ++backCounter_;
}

void CourseWindow::beforeNavigate(const QUrl& url, bool* cancel) {
    const QString address = url.toString();
    // A dictionary term on a page: its entry pops up and the page stays.
    if (state_.mode() != 3 && state_.mode() < 14 && ShowDictionaryEntry(url)) {
        *cancel = true;
        return;
    }
    if (state_.mode() != 3 || !address.contains(QStringLiteral("theory"))) return;
    // ".../theory/T_S.htm": the page goes ahead; the topic opens once it is shown.
    const QString name = address.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    bool topicOk = false, subPartOk = false;
    const int topic = stem.section(QLatin1Char('_'), 0, 0).toInt(&topicOk);
    const int subPart = stem.section(QLatin1Char('_'), 1, 1).toInt(&subPartOk);
    if (!topicOk || !subPartOk || subPart < 1 || subPart > 4) return;
    QTimer::singleShot(0, this, [this, topic, subPart] { followTheoryLink(topic, subPart); });
}

void CourseWindow::followTheoryLink(int topic, int subPart) {
    if (!state_.step(TopicEvent::TheoryLink).handled) return;
    if (subPart != SubPart) {
        SubPart = subPart;
        if (!openExerciseStore(subPart))
            QMessageBox::critical(canvas(), QStringLiteral("Критическая ошибка!"),
                                  QStringLiteral("База упражнений повреждена "));
        setBackgroundColour(form_->TreeView1, globals().subPartColours[subPart - 1], false);
        loadTree();
        form_->TreeView1->hide();
    }
    handle(TopicEvent::TheoryLink);
    MenuButton->show();
    CloseButton->hide();
    loadBackground(QStringLiteral("start%1.bmp").arg(SubPart));
    reloadPictures();
    selectNode(topic);
    openNode(topic);
}

// ---- Practice page -------------------------------------------------------------------

void CourseWindow::showPracticeTabs(Tab active) {
    struct TabLook {
        ActivePicture* tab;
        const char* name;
        Tab which;
    };
    activeTab_ = active;
    const TabLook tabs[] = {{ExercisesTab, "ex_header", Tab::Exercises},
                            {DictationsTab, "dic_header", Tab::Dictations},
                            {ControlTab, "ctrl_header", Tab::Control}};
    for (const TabLook& t : tabs) {
        t.tab->load(picture(QStringLiteral("%1%2_%3.bmp")
                                .arg(QString::fromLatin1(t.name))
                                .arg(t.which == active ? 1 : 0)
                                .arg(SubPart)));
        t.tab->show();
        t.tab->raise();
    }
}

void CourseWindow::hidePracticeTabs() {
    for (QWidget* w : {ExercisesTab, DictationsTab, ControlTab})
        w->hide();
}

bool CourseWindow::fillDictationList() {
    ItemList->clear();
    const std::optional<QStringList> items = readDictationList(SubPart);
    if (!items) {
        QMessageBox::critical(canvas(), QStringLiteral("Error"),
                              QStringLiteral("Cannot open file \"%1\". The system cannot find the "
                                             "file specified.")
                                  .arg(dictationListFile(SubPart)));
        return false;
    }
    ItemList->addItems(*items);
    if (ItemList->count() > 0) ItemList->setCurrentRow(0);
    return true;
}

// The dictations tab opens: the dictation object and the list.
void CourseWindow::openDictations() {
    dictations_.reset();
    dictations_ = std::make_unique<Dictations>(form_, SubPart);
    runTopic_ = -1;  // ADOTable1 holds the dictation store now
    placeListOnPracticePage(kDictationListColour);
    const bool listed = fillDictationList();
    ItemList->show();
    ItemList->raise();
    if (!listed) return;
    PlayButton->show();
    PlayButton->raise();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Dictations));
}

int CourseWindow::chosenDictation(int chosen) const {
    const int index = chosen >= 0 ? chosen : ItemList->currentRow();
    return index >= 0 && index < ItemList->count() ? index : -1;
}

void CourseWindow::playDictation(int chosen) {
    const int index = chosenDictation(chosen);
    if (!dictations_ || index < 0) return;
    PlayButton->hide();
    ItemList->hide();
    if (!dictations_->Play(index, ItemList->item(index)->text())) {
        ItemList->show();
        PlayButton->show();
        state_.reset(8, state_.page(), state_.rolled());
    }
}

void CourseWindow::backToDictationList() {
    if (dictations_) dictations_->BackToList();
    ItemList->show();
    ItemList->raise();
    ItemList->setFocus();
    PlayButton->show();
    PlayButton->raise();
}

void CourseWindow::endDictation() {
    if (!dictations_) return;
    dictations_.reset();
    runTopic_ = -1;  // the exercise store was reopened unfiltered
    PlayButton->hide();
}

void CourseWindow::openPractice() {
    hideSubPartPanel();
    form_->RichEdit1->clear();
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    form_->webBrowser->hide();
    loadBackground(QStringLiteral("pract0") + suffix());
    reloadPictures();
    CloseButton->move(730, 56);
    for (QWidget* w : {static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(CheckButton)}) {
        w->show();
        w->raise();
    }
    showRollLook();
    showPracticeTabs(Tab::Dictations);
    openDictations();
}

void CourseWindow::showRollLook() {
    const bool rolled = state_.rolled();
    RollButton->load(
        picture(rolled ? QStringLiteral("roll1_1_2.bmp") : QStringLiteral("Roll0_1_2.bmp")));
    RollButton->setGeometry(704, rolled ? 58 : 70, 23, 22);
    const int m = state_.mode();
    const bool shown = m != 0 && m != 3 && m != 13;
    RollButton->setVisible(shown);
    if (shown) RollButton->raise();
}

void CourseWindow::showPracticePage() {
    // The page a run starts on from the list under a theory page.
    hideSubPartPanel();
    ItemList->hide();
    form_->webBrowser->hide();
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    loadBackground(QStringLiteral("pract0") + suffix());
    reloadPictures();
    CloseButton->move(730, 56);
    CloseButton->show();
    CloseButton->raise();
    CheckButton->show();
    CheckButton->raise();
    showRollLook();
    showPracticeTabs(Tab::Exercises);
}

void CourseWindow::closePage() {
    for (QWidget* w : {static_cast<QWidget*>(ItemList), static_cast<QWidget*>(CloseButton),
                       static_cast<QWidget*>(RollButton), static_cast<QWidget*>(CheckButton),
                       static_cast<QWidget*>(PlayButton), static_cast<QWidget*>(TablesTab),
                       static_cast<QWidget*>(DictionaryTab)})
        w->hide();
    hidePracticeTabs();
    if (SoundPlayerWindow* player = soundPlayerWindow()) player->hide();
    form_->RichEdit1->hide();
    MenuButton->show();
    reloadPictures();
    loadBackground(QStringLiteral("start%1.bmp").arg(SubPart));
    form_->TreeView1->show();
    form_->TreeView1->raise();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
    openSelectedNode();
}

void CourseWindow::rollUp() {
    loadBackground(QStringLiteral("pract1") + suffix());
    CheckButton->hide();
    ItemList->hide();
    form_->RichEdit1->hide();
    form_->TreeView1->show();
    form_->TreeView1->raise();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
    reloadPictures();
    hidePracticeTabs();
    MenuButton->show();
}

void CourseWindow::rollDown() {
    showPracticeTabs(activeTab_);
    TablesTab->hide();
    DictionaryTab->hide();
    loadBackground(QStringLiteral("pract0") + suffix());
    form_->webBrowser->hide();
    if (TopicState::taskStaysHidden(state_.mode())) {
        placeListOnPracticePage(kExerciseListColour);
        ItemList->show();
        ItemList->raise();
    }
    CheckButton->show();
    CheckButton->raise();
    hideSubPartPanel();
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    reloadPictures();
}

void CourseWindow::showExercises() {
    showPracticeTabs(Tab::Exercises);
    if (ItemList->x() != 550) placeListOnPracticePage(kExerciseListColour);
    PlayButton->hide();
    form_->RichEdit1->clear();
    form_->RichEdit1->hide();
    const int count = filterTopic(0);
    if (count == 0) {
        ItemList->hide();
        return;
    }
    fillExerciseList(count);
    ItemList->show();
    ItemList->raise();
}

void CourseWindow::openControl() {
    ItemList->hide();
    PlayButton->hide();
    showPracticeTabs(Tab::Control);
    form_->RichEdit1->clear();
    form_->RichEdit1->hide();
    QCoreApplication::processEvents();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Control));
}

void CourseWindow::showDictations() {
    showPracticeTabs(Tab::Dictations);
    form_->RichEdit1->clear();
    form_->RichEdit1->hide();
    openDictations();
}

// ---- Runs -------------------------------------------------------------------------------

void CourseWindow::releaseExercise() {
    if (!running_) return;
    if (form_->RichEdit1->isVisible()) form_->RichEdit1->setFocus();
    BaseTask* task = running_;
    running_ = nullptr;
    task->Release();
}

void CourseWindow::startChosenItem(TopicEvent event, int chosen, int fromPage) {
    TableDataset& table = *form_->ADOTable1;
    int index = ExerciseIndex;
    switch (event) {
        case TopicEvent::NextButton:
            table.next();
            index = ExerciseIndex + 1;
            break;
        case TopicEvent::PreviousButton:
            table.prior();
            index = ExerciseIndex - 1;
            break;
        case TopicEvent::ControlTab:
            table.first();
            index = 0;
            break;
        default:
            if (fromPage == 1) showPracticePage();
            ItemList->hide();
            index = qMax(0, chosen);
            table.first();
            table.moveBy(index);
            break;
    }
    ExerciseIndex = index;
    StartItem();
}

bool CourseWindow::StartItem() {
    QTextEdit* panel = form_->RichEdit1;
    panel->clear();
    setBackgroundColour(panel, kPanelColour, false);
    panel->show();
    panel->raise();
    startTime_.start();
    runningUngraded_ = false;
    const ExerciseRecord record = ExerciseRecord::read(*form_->ADOTable1);
    const int type = record.exType;
    BaseTask* task = type >= kFirstType && type <= kLastType ? Tasks[type].get() : nullptr;
    if (!task) {
        // No exercise can be built from this record: the pupil is told, and
        // the item counts as done without a grade so that next goes on.
        runningUngraded_ = true;
        Grades.unset(ExerciseIndex);
        panel->hide();
        ShowMsgWnd(unknownTypeMessage(type), kAttention, 1);
        const int m = state_.mode();
        state_.reset(m == 10 ? 11 : m == 14 ? 15 : 4, state_.page(), state_.rolled());
        return false;
    }
    running_ = task;
    task->Build(record);
    return true;
}

void CourseWindow::CheckItem() {
    const qint64 elapsed = startTime_.isValid() ? startTime_.elapsed() : 0;
    BaseTask* task = running_;
    if (!task) return;
    int grade = 2;
    try {
        grade = task->GetScore();
    } catch (const std::exception&) {
        host_->showMessage(QStringLiteral("Getscore raised exception."));
        grade = 2;
    }
    releaseExercise();
    Grades.set(ExerciseIndex, grade);
    QTextEdit* panel = form_->RichEdit1;
    panel->show();
    panel->clear();
    panel->resize(500, 80);
    bool ok = false;
    const bool control = form_->ADOTable1->asInt(QStringLiteral("control"), &ok) != 0;
    const StoreOutcome outcome = StoreResult(control, ExerciseIndex + 1, grade);
    if (outcome.stored()) {
        classroom::GradeReport report;
        report.number = ExerciseIndex + 1;
        report.control = control;
        report.subPart = SubPart;
        report.topic = runTopic_;
        report.grade = grade;
        report.elapsedMs = elapsed;
        classroom::reportGrade(report);
    } else {
        ShowMsgWnd(notStoredMessage(outcome), kAttention, 1);
    }
    handle(TopicEvent::NextButton);
}

StoreOutcome CourseWindow::StoreResult(bool control, int number, int grade) {
    ResultEntry entry;
    entry.subPart = SubPart;
    entry.topic = runTopic_ >= 0 ? runTopic_ : Topic;
    entry.control = control;
    entry.number = number;
    entry.grade = grade;
    return storeResult(*form_->usrtable, globals().signedIn, entry);
}

void CourseWindow::summarizeControl() {
    form_->RichEdit1->clear();
    const ControlSummary summary =
        tavolin::summarizeControl(Grades.upTo(ExerciseIndex), systemRandom());
    ControlAverage = summary.average;
    lastSummarySound_ = summary.sound;
    if (ResultDialog* dialog = resultDialog()) {
        dialog->Clear();
        dialog->setPanesEnabled(false);
        dialog->showGradePicture(summary.average);
        dialog->setVerdictText(summary.verdict);
        dialog->showModeless();
    }
    if (SoundPlayerWindow* player = soundPlayerWindow(); player && player->SoundPlayer)
        player->SoundPlayer->PlayFile(summary.sound);
    classroom::reportControlAverage(summary.average);
}

}  // namespace tavolin
