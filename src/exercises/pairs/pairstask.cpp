/*
 * Runs the pair selection exercise by joining three parts: the instruction panel with the text, a
 * PanelDrag that reports mouse selections in it, and a list showing the pairs. A selection goes
 * through selectRange into PairSelection::add, and the outcome decides what happens to the list; a
 * double click removes a pair from both. Row i of the list must always stand for pair i, because
 * rows are addressed by the pair's index. built_ is set at the end of Build and cleared at the
 * start of Release, and input is ignored while it is false.
 */
#include "exercises/pairs/pairstask.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include "exercises/instructionpanel.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {

namespace {

// The panel and list sizes come from SelectionLayout, which createChoiceList also uses for the
// list's left and bottom edges.
constexpr int kPanelTop = SelectionLayout::kPanelTop;
constexpr int kPanelCap = SelectionLayout::kPanelCap;
constexpr int kListGap = SelectionLayout::kListGap;
constexpr int kWidth = SelectionLayout::kWidth;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");
const QString kFullMessage = QStringLiteral(
    "Можно составить не больше 30 пар. Чтобы составить другую пару, уберите лишнюю: "
    "дважды щёлкните по ней в списке.");
const QString kItemIndent = QStringLiteral("        ");

}  // namespace

PairsTask::~PairsTask() {
    delete list_.data();
}

void PairsTask::Build(const ExerciseRecord& record) {
    Release();
    record_ = record;
    if (!record.canRead(QStringLiteral("Task")) || !record.canRead(QStringLiteral("Vars")))
        host().showMessage(kDatabaseMessage);
    QTextEdit* panel = host().instructionPanel();
    // Task and Vars are loaded as one text, so a separate start position is needed to tell where
    // the selectable part begins.
    const int panelHeight =
        loadInstructionPanel(panel, record.Task + record.Vars, InstructionStyle{},
                             PanelLayout{kPanelTop, true, kPanelCap});
    // The panel must be loaded by now, since its text length is the upper limit for the start
    // position.
    selectableStart_ = varsTextStart(record.Task, int(panel->toPlainText().size()));
    drag_.attach(panel, selectableStart_,
                 [this](int first, int last) { selectRange(first, last); });
    createList(kPanelTop + panelHeight + kListGap);
    built_ = true;
    panel->setFocus();
}

void PairsTask::createList(int top) {
    list_ = createChoiceList(host().canvas(), QStringLiteral("PairsList"), top, kWidth);
    // The row is looked up at the moment of the click, because removing earlier pairs shifts the
    // rows below them.
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { doubleClickItem(list_->row(item)); });
}

void PairsTask::selectRange(int first, int last) {
    if (!built_) return;
    const QString text = host().instructionPanel()->toPlainText();
    // snap may move the start of the selection or find nothing to select, so the start is compared
    // with selectableStart_ once more, although PanelDrag has already tested the mouse positions.
    const std::optional<WordInf> selection = SelectionText::snap(text, first, last);
    if (!selection || selection->start < selectableStart_) return;
    clearPanelSelection(host().instructionPanel());
    switch (pairs_.add(selection->text)) {
        case PairSelection::Added::Started:
            list_->addItem(kItemIndent + selection->text + QStringLiteral(" - "));
            break;
        case PairSelection::Added::Completed:
            // The row added when the pair was started is rewritten with both members; it is the
            // last row because an open pair is the last pair.
            list_->item(list_->count() - 1)
                ->setText(kItemIndent + PairSelection::pairLine(pairs_.pairs().last()));
            break;
        case PairSelection::Added::Duplicate:
            // add has already dropped the open pair, so its row goes too. takeItem hands the item
            // over to the caller, who must delete it.
            delete list_->takeItem(list_->count() - 1);
            break;
        case PairSelection::Added::Full:
            host().showMessage(kFullMessage);
            break;
    }
}

void PairsTask::doubleClickItem(int index) {
    if (!built_ || index < 0 || index >= pairs_.count()) return;
    pairs_.remove(index);
    delete list_->takeItem(index);
}

int PairsTask::GetScore() {
    // Without a built exercise the score is 2 and the result panes are left alone.
    if (!built_) return 2;
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kDatabaseMessage);
    PairSelection::Result result = PairSelection::grade(pairs_.pairs(), record_.Answear);
    // Rows, pairs and lists are shown whole: the panes scroll sideways.
    result.pupil.keepLinesWhole();
    result.key.keepLinesWhole();
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void PairsTask::Release() {
    // The flag is cleared first, so a selection or double click arriving during the clean-up does
    // nothing.
    built_ = false;
    pairs_.clear();
    selectableStart_ = 0;
    // The drag is detached before the panel is reset, so the panel's viewport no longer calls back
    // into this task.
    drag_.detach();
    delete list_.data();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void PairsTask::HideAll() {
    host().instructionPanel()->hide();
    if (list_) list_->hide();
}

void PairsTask::ShowAll() {
    host().instructionPanel()->show();
    if (list_) list_->show();
}

}  // namespace tavolin
