// The course window's practice page: its tabs, the exercise and dictation lists, rolling the page
// up and down.
#include "course/coursewindow.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>

#include "classroom/reports.h"
#include "course/coursewindowlooks.h"
#include "course/dictations.h"
#include "platform/picturebutton.h"
#include "platform/tabledataset.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {

using namespace coursewindow;
using classroom::SubPartPage;

// Narrows the table to one topic's exercises (control 0) or control test items and returns their
// number, 0 when the table is closed. Sorting by Num fixes the order that list rows and
// ExerciseIndex count in.
int CourseWindow::filterTopic(int control) {
    TableDataset& table = *form_->ADOTable1;
    // Remembers which topic the table's records belong to. Topic can move on while the page is
    // rolled up, and grades must still go to this one.
    runTopic_ = Topic;
    if (!table.isOpen()) return 0;
    table.setFilter({{QStringLiteral("theme"), Topic}, {QStringLiteral("control"), control}});
    table.setSort(QStringLiteral("Num"));
    table.first();
    return table.recordCount();
}

// Rows are named by position alone: row 0 reads 1 and stands for the first filtered record. The
// count must therefore come from the filter in force when an item is started.
void CourseWindow::fillExerciseList(int count) {
    ItemList->clear();
    for (int n = 1; n <= count; ++n)
        ItemList->addItem(QStringLiteral("Даабари %1").arg(n));
    if (count > 0) ItemList->setCurrentRow(0);
}

// Lays the list out as a grid below the shortened theory page; its width of 250 has room for two
// cells of 120.
void CourseWindow::placeListUnderPage() {
    ItemList->setGeometry(270, 375, 250, 150);
    setBackgroundColour(ItemList, globals().subPartColours[SubPart - 1], true);
    ItemList->setGridSize(QSize(120, 20));
    ItemList->setWrapping(true);
}

// Undoes the grid of placeListUnderPage(): an empty grid size switches the grid off. The x of 550
// doubles as a marker that showExercises() tests, so change both together.
void CourseWindow::placeListOnPracticePage(const QColor& colour) {
    ItemList->setGeometry(550, 100, 200, 390);
    setBackgroundColour(ItemList, colour, false);
    ItemList->setGridSize(QSize());
    ItemList->setWrapping(false);
}

void CourseWindow::showPracticeTabs(Tab active) {
    struct TabLook {
        ActivePicture* tab;
        const char* name;
        Tab which;
    };
    // Kept so that rollDown() can bring back the tab that was active before the page was rolled
    // up.
    activeTab_ = active;
    const TabLook tabs[] = {{ExercisesTab, "ex_header", Tab::Exercises},
                            {DictationsTab, "dic_header", Tab::Dictations},
                            {ControlTab, "ctrl_header", Tab::Control}};
    for (const TabLook& t : tabs) {
        // With the exercises active in sub-part 2 the pictures are ex_header1_2.bmp,
        // dic_header0_2.bmp and ctrl_header0_2.bmp.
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

// Returns false only when the list cannot be read, after telling the user. An empty list counts as
// success but leaves no current row, so chosenDictation() then gives -1.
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
    // The old object has to go first. A plain assignment would build the new one before destroying
    // the old, and ending a dictation object puts the exercise store back into the table the new
    // one has just taken over.
    dictations_.reset();
    dictations_ = std::make_unique<Dictations>(form_, SubPart);
    runTopic_ = -1;  // ADOTable1 holds the dictation store now
    placeListOnPracticePage(kDictationListColour);
    const bool listed = fillDictationList();
    ItemList->show();
    ItemList->raise();
    // Without a list there is nothing to play: the play button is not shown and the screen is not
    // reported.
    if (!listed) return;
    PlayButton->show();
    PlayButton->raise();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Dictations));
}

// A negative choice means the current row. Any index outside the list comes back as -1, which
// playDictation() turns away.
int CourseWindow::chosenDictation(int chosen) const {
    const int index = chosen >= 0 ? chosen : ItemList->currentRow();
    return index >= 0 && index < ItemList->count() ? index : -1;
}

void CourseWindow::playDictation(int chosen) {
    const int index = chosenDictation(chosen);
    if (!dictations_ || index < 0) return;
    // The list and the button give way before Play() starts, and come back only if it reports
    // failure.
    PlayButton->hide();
    ItemList->hide();
    if (!dictations_->Play(index, ItemList->item(index)->text())) {
        ItemList->show();
        PlayButton->show();
        // A dictation that did not start puts the mode back to 8, matching the list on screen; the
        // page and the rolled flag are kept.
        state_.reset(8, state_.page(), state_.rolled());
    }
}

// Unlike endDictation() this keeps the Dictations object, and with it the dictation store, so
// another dictation can be played at once.
void CourseWindow::backToDictationList() {
    if (dictations_) dictations_->BackToList();
    ItemList->show();
    ItemList->raise();
    ItemList->setFocus();
    PlayButton->show();
    PlayButton->raise();
}

// Destroying the object gives the table back to the exercises. With runTopic_ at -1 StoreResult()
// falls back to Topic until filterTopic() sets it again, and the table needs that filter before a
// run can use it.
void CourseWindow::endDictation() {
    if (!dictations_) return;
    dictations_.reset();
    runTopic_ = -1;  // the exercise store was reopened unfiltered
    PlayButton->hide();
}

// Opens the practice page on its dictations tab, which swaps the table to the dictation store.
// showPracticePage() is the variant that leaves the table alone.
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

// Draws the roll button from the topic state, so the state must be up to date before the call. The
// button is hidden in modes 0, 3 and 13, and sits at y = 58 when rolled up and 70 when down.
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

// Neither filters nor reopens the table, because startChosenItem() calls this just before it moves
// to the chosen record of the existing filter.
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
    if (SoundPlayerWindow* player = builtSoundPlayerWindow()) player->hide();
    form_->RichEdit1->hide();
    MenuButton->show();
    reloadPictures();
    loadBackground(QStringLiteral("start%1.bmp").arg(SubPart));
    // The tree is shown before the selected node is opened, so that it remains on screen when that
    // node has no page; for a topic openNode() hides it again.
    form_->TreeView1->show();
    form_->TreeView1->raise();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
    openSelectedNode();
}

// The list and the exercise panel are only hidden, never cleared, and a running exercise is not
// released, so the work can be taken up again after rolling down. showRollLook() expects the state
// to be rolled already.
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
    showRollLook();
}

void CourseWindow::rollDown() {
    showPracticeTabs(activeTab_);
    TablesTab->hide();
    DictionaryTab->hide();
    loadBackground(QStringLiteral("pract0") + suffix());
    form_->webBrowser->hide();
    // In the modes this test picks, the list is what belongs on the page. It is placed afresh
    // because it may still have the grid from under a theory page; its rows are kept.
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
    // Also when the practice button rolled the page down.
    showRollLook();
}

// Filters the table for the current topic, so a dictation must have been ended first: until then
// the table holds the dictation store.
void CourseWindow::showExercises() {
    showPracticeTabs(Tab::Exercises);
    // Any other x means the list still has its layout from under the theory page.
    if (ItemList->x() != 550) placeListOnPracticePage(kExerciseListColour);
    PlayButton->hide();
    form_->RichEdit1->clear();
    form_->RichEdit1->hide();
    const int count = filterTopic(0);
    // A topic without exercises leaves the tab open with no list at all.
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
    // Lets pending repaints through before the report is sent. Other queued events run here too,
    // so slots of this window can be entered before the call returns.
    QCoreApplication::processEvents();
    classroom::reportScreen(classroom::subPartScreen(SubPart, SubPartPage::Control));
}

void CourseWindow::showDictations() {
    showPracticeTabs(Tab::Dictations);
    form_->RichEdit1->clear();
    form_->RichEdit1->hide();
    openDictations();
}

}  // namespace tavolin
