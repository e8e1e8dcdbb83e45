/*
 * Runs the selection exercise on screen, from loading the panel to showing the graded result.
 * Build fills the panel, attaches the drag handler and creates the list; from then on a drag ends
 * in selectRange, and a press or double click on the list in clickItem or doubleClickItem. These
 * keep three things in step: row i of the list shows entry i of selections_, and current_ is the
 * 1-based number of the highlighted entry. GetScore hands the entries to SelectionText::grade, and
 * Release undoes Build.
 */
#include "exercises/selection/selectiontask.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = SelectionLayout::kPanelTop;
constexpr int kPanelCap = SelectionLayout::kPanelCap;
constexpr int kListGap = SelectionLayout::kListGap;
constexpr int kWidth = SelectionLayout::kWidth;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");
const QString kFullMessage = QStringLiteral(
    "Можно выделить не больше 30 слов. Чтобы выделить другое слово, уберите лишнее: "
    "дважды щёлкните по нему в списке.");

}  // namespace

SelectionTask::~SelectionTask() {
    // The QPointer turns null once the list is destroyed elsewhere, so the list is not deleted
    // twice.
    delete list_.data();
}

void SelectionTask::Build(const ExerciseRecord& record) {
    // A second Build has to start from no selections and no list, or the old list would stay
    // beside the new one.
    Release();
    record_ = record;
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kDatabaseMessage);
    if (!record.canRead(QStringLiteral("Vars"))) host().showMessage(kDatabaseMessage);
    QTextEdit* panel = host().instructionPanel();
    const int panelHeight =
        loadInstructionPanel(panel, record.Task + record.Vars, InstructionStyle{},
                             PanelLayout{kPanelTop, true, kPanelCap});
    // Needs the panel already loaded, because the start is worked out from the length of the text
    // as the panel holds it.
    selectableStart_ = varsTextStart(record.Task, int(panel->toPlainText().size()));
    drag_.attach(panel, selectableStart_,
                 [this](int first, int last) { selectRange(first, last); });
    createList(kPanelTop + panelHeight + kListGap);
    built_ = true;
    panel->setFocus();
}

void SelectionTask::createList(int top) {
    list_ = createChoiceList(host().canvas(), QStringLiteral("SelectionList"), top, kWidth);
    QObject::connect(list_, &QListWidget::itemPressed, this,
                     [this](QListWidgetItem* item) { clickItem(list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { doubleClickItem(list_->row(item)); });
}

void SelectionTask::selectRange(int first, int last) {
    if (!built_) return;
    const QString text = host().instructionPanel()->toPlainText();
    const std::optional<WordInf> selection = SelectionText::select(text, first, last);
    if (!selection) return;
    switch (selections_.add(*selection)) {
        case SelectionText::Added::Duplicate:
            return;
        // The refused selection is cleared from the panel with a message, while a duplicate
        // returns quietly and leaves the panel as it is.
        case SelectionText::Added::Full:
            clearPanelSelection(host().instructionPanel());
            host().showMessage(kFullMessage);
            return;
        case SelectionText::Added::Added:
            break;
    }
    list_->addItem(selection->text);
    list_->setCurrentRow(list_->count() - 1);
    // The old entry is redrawn before current_ moves on, since its number is lost afterwards.
    if (current_ > 0) showSelection(current_, false);
    current_ = selections_.count();
    showSelection(current_, true);
    clearPanelSelection(host().instructionPanel());
}

void SelectionTask::clickItem(int index) {
    if (!built_ || index < 0 || index >= selections_.count()) return;
    if (current_ > 0) showSelection(current_, false);
    current_ = index + 1;
    showSelection(current_, true);
}

void SelectionTask::doubleClickItem(int index) {
    if (!built_ || index < 0 || index >= selections_.count()) return;
    // Must come before the removal, which shifts the numbers: with three entries and the third
    // current, number 3 would no longer exist once entry 0 is gone.
    if (current_ > 0) showSelection(current_, false);
    selections_.remove(index);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(index);
    current_ = selections_.count();
    if (current_ > 0) {
        list_->setCurrentRow(current_ - 1);
        showSelection(current_, true);
    }
}

void SelectionTask::showSelection(int number, bool current) {
    // Does not check the number: callers must pass 1 to count(), hence their tests for current_ >
    // 0.
    showPanelSelection(host().instructionPanel(), selections_.selections()[number - 1], current);
}

int SelectionTask::GetScore() {
    if (!built_) return 2;
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kDatabaseMessage);
    const SelectionText::Result result =
        SelectionText::grade(selections_.selections(), record_.Answear);
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void SelectionTask::Release() {
    // Dropped first, so that the handlers return at once while the rest is taken down.
    built_ = false;
    selections_.clear();
    current_ = 0;
    selectableStart_ = 0;
    drag_.detach();
    delete list_.data();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void SelectionTask::HideAll() {
    host().instructionPanel()->hide();
    if (list_) list_->hide();
}

void SelectionTask::ShowAll() {
    host().instructionPanel()->show();
    if (list_) list_->show();
}

}  // namespace tavolin
