/*
 * Shows the statistics of one sub-part in the main window, first as a list of topics and, after a
 * double click, as the grade pictures of one topic. For the detail it counts the items in the
 * stores, lets StatisticsModel work out the grades and lays out one picture per result; backToList
 * undoes this. The screen borrows the main window's scroll bar and its ADOTable1, and the
 * destructor hands both back. The flag detailShown_ records which of the two views is up.
 */
#include "course/statisticsscreen.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"
#include "platform/tabledataset.h"
#include "shell/mainwindow.h"

namespace tavolin {

namespace {

const QRect kListPlace(150, 100, 500, 400);
const QColor kListColour(224, 224, 224);

// White areas become transparent through the mask. An unreadable picture gives an empty icon, so
// the topic is still listed, without a mark.
QIcon markIcon(const QString& file) {
    QPixmap pixmap = loadPicture(file);
    if (pixmap.isNull()) return {};
    pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    return QIcon(pixmap);
}

// Names the pictures "ExerciseBar1", "ExerciseBar2", ... for finding them.
void nameEach(const QList<Picture*>& pictures, const char* stem) {
    for (int n = 0; n < pictures.size(); ++n)
        pictures[n]->setObjectName(QString::fromLatin1(stem) + QString::number(n + 1));
}

}  // namespace

// The order matters: the list must exist before the scroll bar is tied to it, and the bar is tied
// before the filling so that the growing range reaches it.
StatisticsScreen::StatisticsScreen(MainWindow* form, int subPart, QLabel* sectionLabel)
    : ScreenObject(form), SubPart(subPart), sectionLabel_(sectionLabel) {
    createTopicList();
    borrowScrollBar();
    fillTopicList();
}

// Counting leaves the shared table on another store or under a filter, so it is reopened on this
// sub-part's exercises for whatever uses it next.
StatisticsScreen::~StatisticsScreen() {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    table.open(QStringLiteral("./data/ex"), QStringLiteral("ex%1").arg(SubPart));
    returnScrollBar();
    freeDetail();
}

void StatisticsScreen::createTopicList() {
    TopicList = make<QListWidget>();
    TopicList->setObjectName(QStringLiteral("TopicList"));
    TopicList->setGeometry(kListPlace);
    TopicList->setFont(courseFont(15));
    TopicList->setFrameShape(QFrame::NoFrame);
    // The list's own bars are hidden but still keep range and value, which is what the borrowed
    // bar is linked to.
    TopicList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TopicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TopicList->setIconSize(QSize(16, 16));
    QPalette palette = TopicList->palette();
    palette.setColor(QPalette::Base, kListColour);
    TopicList->setPalette(palette);
    TopicList->setAutoFillBackground(true);
    // The row doubles as the index into TopicNumbers, so the list must not be sorted or changed
    // separately from it.
    connect(TopicList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showDetail(TopicList->row(item)); });
    TopicList->show();
}

// The tree's vertical bar follows the list while the statistics are shown.
void StatisticsScreen::borrowScrollBar() {
    QScrollBar* bar = form_->spSkinScrollBar1;
    QScrollBar* tree = form_->TreeView1->verticalScrollBar();
    // Both directions are cut; otherwise the hidden tree and the list would move the same bar and
    // each other.
    disconnect(tree, nullptr, bar, nullptr);
    disconnect(bar, nullptr, tree, nullptr);
    QScrollBar* inner = TopicList->verticalScrollBar();
    // The connections are stored so that returnScrollBar can remove exactly these. Linking values
    // both ways does not loop, because a scroll bar emits valueChanged only when its value really
    // changes.
    scrollLinks_ = {connect(inner, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange),
                    connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue),
                    connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue)};
    bar->setGeometry(650, kListPlace.top(), bar->width(), kListPlace.height());
    // Signals report only later changes, so the present state is copied by hand. The range goes
    // first, since setValue clamps to it.
    bar->setRange(inner->minimum(), inner->maximum());
    bar->setValue(inner->value());
    bar->show();
    bar->raise();
}

void StatisticsScreen::returnScrollBar() {
    QScrollBar* bar = form_->spSkinScrollBar1;
    // The list is unlinked before the bar takes the tree's range and value, so these do not scroll
    // the list.
    for (const QMetaObject::Connection& link : scrollLinks_)
        disconnect(link);
    scrollLinks_.clear();
    bar->hide();
    QTreeWidget* treeView = form_->TreeView1;
    QScrollBar* tree = treeView->verticalScrollBar();
    connect(tree, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
    connect(tree, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    connect(bar, &QScrollBar::valueChanged, tree, &QScrollBar::setValue);
    // QRect::right() is the last column inside the rectangle, so one is added to place the bar
    // beside the tree. A tree at x = 10 with width 100 has right() = 109, and the bar starts at
    // 110.
    bar->setGeometry(treeView->geometry().right() + 1, treeView->y(), bar->width(),
                     treeView->height());
    bar->setRange(tree->minimum(), tree->maximum());
    bar->setValue(tree->value());
}

void StatisticsScreen::fillTopicList() {
    const QIcon notWorked = markIcon(QStringLiteral("./images/stat/point0.bmp"));
    const QIcon worked = markIcon(QStringLiteral("./images/stat/point1.bmp"));
    const QString e = registerField(QLatin1Char('e'));
    const QString c = registerField(QLatin1Char('c'));
    const StatTopicList list = StatisticsTopics::read(SubPart);
    for (const StatTopic& topic : list.topics) {
        // Appended in step with the list items, which keeps row and topic number paired.
        TopicNumbers.append(topic.number);
        const bool done = StatisticsModel::workedOn(e, c, topic.number);
        auto* item = new QListWidgetItem(done ? worked : notWorked, topic.caption, TopicList);
        item->setData(Qt::UserRole, done);
    }
    // Topics read before a bad line are already listed when this message appears, and remain
    // usable.
    if (!list.ok)
        QMessageBox::information(canvas(), QApplication::applicationName(),
                                 QStringLiteral("error in Read file tree"));
}

// The field of this sub-part in the signed-in pupil's record; empty when
// nobody is signed in.
QString StatisticsScreen::registerField(const QChar& kind) const {
    // An empty field makes the topics appear not worked on and leaves the bars at 0, so the screen
    // also works without a signed-in pupil. The field name is the letter plus the sub-part, such
    // as "e2".
    const TableDataset* usr = form_->usrtable.get();
    if (!usr || !usr->isOpen() || usr->isEmpty()) return {};
    return usr->asString(kind + QString::number(SubPart));
}

// Called with control 0 for exercises and 255 for control items. A table that cannot be opened
// counts as 0, so no bars are drawn. The table stays open with this filter.
int StatisticsScreen::countItems(int topic, int control) {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    if (!table.open(QStringLiteral("./data/ex"), QStringLiteral("ex%1").arg(SubPart))) return 0;
    table.setFilter({{QStringLiteral("theme"), topic}, {QStringLiteral("control"), control}});
    table.setSort(QStringLiteral("Num"));
    return table.recordCount();
}

int StatisticsScreen::countDictations() {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    if (!table.open(QStringLiteral("./data/dict"), QStringLiteral("dict"))) return 0;
    // Dictations are selected by sub-part, not by topic, so each topic of the sub-part shows the
    // same marks.
    table.setFilter(QStringLiteral("theme"), SubPart);
    return table.recordCount();
}

Picture* StatisticsScreen::bar(const QString& file, const QRect& place) {
    auto* picture = make<Picture>();
    picture->setGeometry(place);
    if (!file.isEmpty()) picture->load(file);
    picture->show();
    return picture;
}

void StatisticsScreen::showDetail(int row) {
    if (detailShown_ || row < 0 || row >= TopicNumbers.size()) return;
    const int topic = TopicNumbers[row];
    // Set before the processEvents call below, so that another double click delivered there is
    // turned away by the guard above.
    detailShown_ = true;
    TopicList->hide();
    form_->spSkinScrollBar1->hide();
    const QString caption = TopicList->item(row)->text();
    if (sectionLabel_) {
        sectionLabel_->setText(StatisticsModel::shortCaption(caption));
        sectionLabel_->setToolTip(caption);
        sectionLabel_->show();
    }
    form_->Image1->load(StatisticsModel::detailBackground(SubPart));
    // Lets the new background be painted before the counting starts.
    QApplication::processEvents();

    // The three counts reuse one table, so they must run one after another; the last leaves it on
    // the dictation store.
    const int exercises = countItems(topic, 0);
    const int controls = countItems(topic, 255);
    const int dictations = countDictations();
    const TopicDetail detail = StatisticsModel::detail(
        registerField(QLatin1Char('e')), registerField(QLatin1Char('c')),
        registerField(QLatin1Char('d')), topic, exercises, controls, dictations);

    // Created even without an average, in which case it simply stays blank.
    AverageImage = bar({}, QRect(66, 96, 146, 143));
    AverageImage->setObjectName(QStringLiteral("AverageImage"));
    if (detail.average > 0) AverageImage->load(StatisticsModel::averagePicture(detail.average));
    // The caps of the model keep the rows within their places: the 15th exercise bar starts at 92
    // + 25 * 14 = 442, left of the control bars at 595, and the 20th dictation mark at 245 + 23 *
    // 19 = 682.
    for (int n = 0; n < detail.exercises.size(); ++n)
        ExerciseBars.append(bar(StatisticsModel::barPicture(detail.exercises[n]),
                                QRect(92 + 25 * n, 312, 15, 128)));
    for (int n = 0; n < detail.controls.size(); ++n)
        ControlBars.append(bar(StatisticsModel::barPicture(detail.controls[n]),
                               QRect(595 + 25 * n, 312, 15, 128)));
    for (int n = 0; n < detail.dictations.size(); ++n)
        DictationMarks.append(bar(StatisticsModel::dictationPicture(detail.dictations[n]),
                                  QRect(245 + 23 * n, 175, 15, 48)));
    nameEach(ExerciseBars, "ExerciseBar");
    nameEach(ControlBars, "ControlBar");
    nameEach(DictationMarks, "DictationMark");
}

void StatisticsScreen::freeDetail() {
    for (QList<Picture*>* pictures : {&ExerciseBars, &ControlBars, &DictationMarks}) {
        // qDeleteAll frees the pictures but leaves the pointers in the list, hence the clear. With
        // the lists empty and AverageImage null a second call does nothing, which the destructor
        // needs after backToList.
        qDeleteAll(*pictures);
        pictures->clear();
    }
    delete AverageImage;
    AverageImage = nullptr;
}

void StatisticsScreen::backToList() {
    if (!detailShown_) return;
    freeDetail();
    form_->Image1->load(StatisticsModel::listBackground(SubPart));
    TopicList->show();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar1->raise();
    if (sectionLabel_) {
        sectionLabel_->clear();
        sectionLabel_->hide();
    }
    // Reset last, once the list is back; from here showDetail accepts a new row.
    detailShown_ = false;
}

}  // namespace tavolin
