/*
 * Shows the numbered statements below the instruction panel and turns the ticks into a grade.
 * Build lays the list out from top to bottom and fills two parallel lists, tick boxes and texts,
 * in which index k - 1 belongs to statement k; clicks and GetScore work through them. GetScore
 * reads the key from the record that Build kept, and Release drops lists, box and record together.
 */
#include "exercises/ticklist/ticklisttask.h"

#include <QCheckBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

#include "exercises/instructionpanel.h"
#include "exercises/itembox.h"
#include "exercises/ticklist/ticklist.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 110;
constexpr int kPanelCap = 250;
constexpr int kLeft = 70;
constexpr int kWidth = 660;
constexpr int kBoxGap = 10;
constexpr int kBoxBottom = 490;
constexpr int kTickLeft = 30;
constexpr int kTickSize = 14;
constexpr int kFirstTop = 5;
constexpr int kStatementLeft = 50;
constexpr int kStatementWidth = 600;
constexpr int kLineHeight = 20;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");

}  // namespace

TickListTask::~TickListTask() {
    // box_ is a QPointer and turns null when the box is destroyed elsewhere, so nothing is deleted
    // twice.
    delete box_.data();
}

void TickListTask::Build(const ExerciseRecord& record) {
    // Clears an earlier exercise first; its entries would otherwise stay in the lists and shift
    // the numbers of the new statements.
    Release();
    record_ = record;
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kDatabaseMessage);
    const int panelHeight =
        loadInstructionPanel(host().instructionPanel(), record.Task, InstructionStyle{},
                             PanelLayout{kPanelTop, true, kPanelCap});
    // A panel 100 high puts the box at 110 + 100 + 10 = 220; reaching down to 490, it is then 270
    // high.
    createBox(kPanelTop + panelHeight + kBoxGap);
}

void TickListTask::createBox(int top) {
    box_ = makeItemBox(host().canvas(), QRect(kLeft, top, kWidth, std::max(0, kBoxBottom - top)),
                       QStringLiteral("TickListContent"));
    box_->setObjectName(QStringLiteral("TickListBox"));
    QWidget* content = box_->widget();
    const QStringList texts = TickList::statements(editorText(record_.Vars));
    int bottom = kFirstTop;
    for (int k = 1; k <= texts.size(); ++k)
        bottom = addStatement(content, k, texts[k - 1], bottom);
    content->resize(kWidth - box_->verticalScrollBar()->sizeHint().width(), bottom);
    box_->show();
}

// Places statement k with its tick box at `top`; returns the next top.
int TickListTask::addStatement(QWidget* content, int k, const QString& text, int top) {
    auto* tick = new QCheckBox(content);
    tick->setGeometry(kTickLeft, top, kTickSize, kTickSize);
    // The number shown is the position in the list, the one GetScore also uses, not the number
    // written in Vars.
    QTextEdit* memo =
        makeItemText(content, QStringLiteral("%1. %2").arg(k).arg(text), panelStyleSheet());
    // An empty statement still takes one row of 20; three lines at top 5 take 60 and put the next
    // statement at 65.
    const int lines = std::max(1, laidOutLines(memo, kStatementWidth));
    const int height = kLineHeight * lines;
    memo->setGeometry(kStatementLeft, top - 2, kStatementWidth, height);
    // Mouse presses on a QTextEdit arrive at its viewport, so the filter sits there and
    // eventFilter compares viewports.
    memo->viewport()->installEventFilter(this);
    ticks_.append(tick);
    statements_.append(memo);
    return top + height;
}

QCheckBox* TickListTask::tickBox(int k) const {
    return k >= 1 && k <= ticks_.size() ? ticks_[k - 1] : nullptr;
}

QTextEdit* TickListTask::statement(int k) const {
    return k >= 1 && k <= statements_.size() ? statements_[k - 1] : nullptr;
}

void TickListTask::clickStatement(int k) {
    if (QCheckBox* tick = tickBox(k)) tick->toggle();
}

bool TickListTask::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    for (int k = 1; k <= statements_.size(); ++k) {
        if (statements_[k - 1]->viewport() == watched) {
            clickStatement(k);
            // Consumes the press, so that the text edit does not act on it as well.
            return true;
        }
    }
    return false;
}

int TickListTask::GetScore() {
    QList<int> ticked;
    for (int k = 1; k <= ticks_.size(); ++k)
        if (ticks_[k - 1]->isChecked()) ticked.append(k);
    const TickList::Result result = TickList::grade(ticked, record_.Answear);
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void TickListTask::Release() {
    // The lists hold plain pointers to widgets inside the box, so they are emptied before the box
    // takes those widgets with it.
    ticks_.clear();
    statements_.clear();
    delete box_.data();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void TickListTask::HideAll() {
    host().instructionPanel()->hide();
    if (box_) box_->hide();
}

void TickListTask::ShowAll() {
    host().instructionPanel()->show();
    if (box_) box_->show();
}

}  // namespace tavolin
