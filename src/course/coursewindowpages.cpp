// The course window's topic tree, theory pages, tables and the links between them.
#include "course/coursewindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "course/coursewindowlooks.h"
#include "course/dictionarywindow.h"
#include "platform/picturebutton.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {

using namespace coursewindow;

// Rebuilds the tree widget from the file of the current SubPart. The item for node n sits at
// treeItems_[n] and carries n in Qt::UserRole, which is how selectNode() and selectedNode()
// translate between the two, so both must be filled together. It ends with the tree showing and
// node 0 selected, but opens no page.
void CourseWindow::loadTree() {
    QTreeWidget* view = form_->TreeView1;
    view->clear();
    treeItems_.clear();
    QString error;
    // Without a loaded value an empty tree replaces the previous one; treeItems_ then stays empty
    // and selectNode(0) below does nothing.
    tree_ = TopicTree::load(QStringLiteral("./data/tree_%1.sav").arg(SubPart), &error)
                .value_or(TopicTree());
    if (tree_.isEmpty() && !error.isEmpty())
        QMessageBox::critical(canvas(), QStringLiteral("Error"),
                              QStringLiteral("error in Read file tree"));
    for (int n = 0; n < tree_.size(); ++n) {
        const TopicTree::Node& node = tree_.node(n);
        // A negative parent makes a top-level item. Any other parent is looked up in treeItems_,
        // so it must come before its children in the node order.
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

// Gives -1 when no item is current; treeStep() tests for it, while openSelectedNode() leaves it to
// the isTopic() test in openNode().
int CourseWindow::selectedNode() const {
    QTreeWidgetItem* item = form_->TreeView1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Numbers outside the tree are ignored, which covers an empty tree and a topic number taken from a
// link.
void CourseWindow::selectNode(int node) {
    if (node < 0 || node >= treeItems_.size()) return;
    form_->TreeView1->setCurrentItem(treeItems_.at(node));
}

void CourseWindow::openSelectedNode() {
    openNode(selectedNode());
}

// The labels show shortened texts and the tooltips keep the full ones. The section is the topic's
// top-level ancestor, not its direct parent.
void CourseWindow::setLabels(int node) {
    const QString topicText = tree_.node(node).text;
    const QString sectionText = tree_.node(tree_.topLevelAncestor(node)).text;
    TopicLabel->setText(shortLabel(topicText));
    TopicLabel->setToolTip(topicText);
    SectionLabel->setText(shortLabel(sectionText));
    SectionLabel->setToolTip(sectionText);
}

// An empty TopicLabel is also a signal: tablesAddress() reads it as "no topic is open".
void CourseWindow::clearLabels() {
    for (QLabel* label : {SectionLabel, TopicLabel}) {
        label->clear();
        label->setToolTip(QString());
    }
}

// Shows the theory page of a topic, with its exercises listed below when there are some. A node
// that is no topic changes nothing, so the tree stays on screen.
void CourseWindow::openNode(int node) {
    if (!tree_.isTopic(node)) return;
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    setLabels(node);
    Topic = node;
    bool withList = false;
    if (state_.rolled()) {
        // While the practice page is rolled up the list is only hidden. Its rows, the table filter
        // and runTopic_ must survive for rollDown(), even though Topic has just changed.
        ItemList->hide();
    } else {
        ItemList->clear();
        const int m = state_.mode();
        // In modes 1, 4 and 7 the page opens without a list, and the table keeps its filter and
        // position.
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
    // With the list the page ends at y = 90 + 270 = 360, just above the list that
    // placeListUnderPage() puts at y = 375.
    browser->setGeometry(40, 90, 725, withList ? 270 : 340);
    ItemList->setVisible(withList);
    if (withList) ItemList->raise();
    browser->show();
    // Topic 5 of sub-part 2 loads data/theory/5_2.htm. beforeNavigate() takes the same T_S pattern
    // apart again, so the two must change together.
    browser->navigate(
        QStringLiteral("file://%1/data/theory/%2_%3.htm").arg(DataFolder).arg(Topic).arg(SubPart));
}

void CourseWindow::treeStep(bool forward) {
    const int from = selectedNode();
    if (from < 0) return;
    const int to = forward ? tree_.next(from) : tree_.previous(from);
    // Getting the same node back means there is nowhere to step, and the open page is left alone.
    if (to == from) return;
    selectNode(to);
    openNode(to);
}

// Clearing the labels makes a later tablesAddress() fall back to the first tables page; Topic
// itself keeps its last value.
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

// Picks the tables page for the open topic. With no topic open it is 1.htm; otherwise the index
// file decides, and an entry of "7" gives data/tables/7.htm. An entry of "0" tells the pupil there
// is no table, while a missing entry gives no address and no message.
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
    // Set before navigate(), so that the completion of the first page takes the counter from -1 to
    // 0 and it then counts only the pages opened after that one.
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

// The active tab gets the picture numbered 1 and the other the one numbered 0: with the tables
// active in sub-part 2 these are hus1_2.bmp and gramtoli0_2.bmp.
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

// Sorts out a clicked link before its page loads. *cancel is set only when a dictionary entry was
// shown, so other links load normally. Theory links get their follow-up only in mode 3.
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
    // For "12_3.htm" the stem is "12_3", which gives topic 12 and sub-part 3.
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    bool topicOk = false, subPartOk = false;
    const int topic = stem.section(QLatin1Char('_'), 0, 0).toInt(&topicOk);
    const int subPart = stem.section(QLatin1Char('_'), 1, 1).toInt(&subPartOk);
    // The sub-part must be 1 to 4 because followTheoryLink() uses it less one as an index into the
    // sub-part colours. The topic needs no range test here, as selectNode() has its own.
    if (!topicOk || !subPartOk || subPart < 1 || subPart > 4) return;
    // The zero timer runs the follow-up from the event loop, after this handler has returned.
    // Passing this as the context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, topic, subPart] { followTheoryLink(topic, subPart); });
}

void CourseWindow::followTheoryLink(int topic, int subPart) {
    // A link the topic state does not handle is dropped before the exercise store or the tree is
    // touched.
    if (!state_.step(TopicEvent::TheoryLink).handled) return;
    // A topic number is a node index in the tree of its own sub-part, so the store and the tree
    // are switched before the node is selected. loadTree() leaves the tree showing, hence the
    // hide() after it.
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
    // openNode() reads the mode and the rolled flag to decide on the list, so it must follow
    // handle().
    openNode(topic);
}

}  // namespace tavolin
