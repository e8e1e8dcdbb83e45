/*
 * Keeps selections_, the rows of the list and the marks in the panel in step while the pupil
 * works. A drag in the panel arrives at selectRange, which appends a fragment and makes it
 * current; pressing a row makes that one current, double-clicking removes it, and chooseCategory
 * writes into the current one. current_ counts from 1 with 0 for none, so it is lowered by one to
 * index selections_ or the list. Build sets built_ once the controls exist and Release clears it
 * first; the mouse handlers do nothing while it is false.
 */
#include "exercises/classified/classifiedtask.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>

#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = SelectionLayout::kPanelTop;
constexpr int kPanelCap = SelectionLayout::kPanelCap;
constexpr int kListGap = SelectionLayout::kListGap;
constexpr int kLeft = SelectionLayout::kLeft;
constexpr int kWidth = SelectionLayout::kWidth;
constexpr int kButtonStep = 20;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");
const QString kKeyMessage = QStringLiteral("Database not accesable");
const QString kFullMessage = QStringLiteral(
    "Можно выделить не больше 30 слов. Чтобы выделить другое слово, уберите лишнее: "
    "дважды щёлкните по нему в списке.");

// The start of the panel line the first "&" of the Task text stood on (the
// panel does not show the mark); without one the whole text is selectable.
int textStart(const QString& task, int panelLength) {
    const QString text = editorText(task);
    const qsizetype mark = text.indexOf(QLatin1Char('&'));
    // Covers a missing mark and one at position 0; for the latter, mark - 1 would be -1, which
    // lastIndexOf takes as the last character.
    if (mark <= 0) return 0;
    // In "abc\nde&f" the mark is at 6 and the line break at 3, so the start is 4. With no break
    // before the mark, -1 + 1 gives 0.
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), mark - 1) + 1;
    return std::clamp(int(lineStart), 0, panelLength);
}

}  // namespace

ClassifiedTask::~ClassifiedTask() {
    // The buttons and the list are children of the canvas, not of this object, so they are deleted
    // here; those the canvas has already destroyed read as null.
    for (const QPointer<QRadioButton>& button : buttons_)
        delete button.data();
    delete group_.data();
    delete list_.data();
}

void ClassifiedTask::Build(const ExerciseRecord& record) {
    Release();
    record_ = record;
    if (!record.canRead(QStringLiteral("Task")) || !record.canRead(QStringLiteral("Vars")))
        host().showMessage(kDatabaseMessage);
    QTextEdit* panel = host().instructionPanel();
    // The resulting height decides where the list and the buttons go, so the panel is loaded
    // before either is created.
    const int panelHeight = loadInstructionPanel(panel, record.Task, InstructionStyle{},
                                                 PanelLayout{kPanelTop, true, kPanelCap});
    selectableStart_ = textStart(record.Task, int(panel->toPlainText().size()));
    drag_.attach(panel, selectableStart_,
                 [this](int first, int last) { selectRange(first, last); });
    createList(kPanelTop + panelHeight + kListGap);
    QStringList captions = ClassifiedSelection::categories(record.Vars);
    // Captions past the capacity get no button, and since GetScore counts categories by the
    // buttons, they are not graded either.
    captions = captions.mid(0, ClassifiedSelection::kCapacity);
    // Comes after createList, because the column is placed by the width of the list.
    createButtons(kPanelTop + panelHeight, captions);
    built_ = true;
    panel->setFocus();
}

void ClassifiedTask::createList(int top) {
    list_ =
        createChoiceList(host().canvas(), QStringLiteral("ClassifiedList"), top, kWidth / 2 - 5);
    // A double click starts with an ordinary press, so clickItem has made the row current before
    // doubleClickItem removes it.
    QObject::connect(list_, &QListWidget::itemPressed, this,
                     [this](QListWidgetItem* item) { clickItem(list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { doubleClickItem(list_->row(item)); });
}

void ClassifiedTask::createButtons(int panelBottom, const QStringList& captions) {
    group_ = new QButtonGroup(this);
    const int listWidth = list_->width();
    for (int k = 1; k <= int(captions.size()); ++k) {
        auto* button = new QRadioButton(captions[k - 1], host().canvas());
        // The first button stands 10 pixels below the panel and each next one 20 lower: the third
        // is at 20 * 3 - 10 = 50.
        button->setGeometry(kLeft + listWidth + 10, panelBottom + kButtonStep * k - 10,
                            kWidth - listWidth, kButtonStep);
        button->setFont(exerciseFont());
        button->setAutoFillBackground(true);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, panelColour());
        button->setPalette(palette);
        // Stays disabled until showCategory runs, which first happens when a selection is made.
        button->setEnabled(false);
        group_->addButton(button, k);
        QObject::connect(button, &QRadioButton::clicked, this, [this, k] { chooseCategory(k); });
        button->show();
        buttons_.append(button);
    }
}

QList<QRadioButton*> ClassifiedTask::categoryButtons() const {
    QList<QRadioButton*> buttons;
    for (const QPointer<QRadioButton>& button : buttons_)
        buttons.append(button.data());
    return buttons;
}

void ClassifiedTask::selectRange(int first, int last) {
    if (!built_) return;
    const QString text = host().instructionPanel()->toPlainText();
    const std::optional<WordInf> selection = SelectionText::select(text, first, last);
    if (!selection) return;
    // Marking the same fragment again adds nothing and leaves the current selection as it was.
    for (const ClassifiedWord& made : selections_)
        if (made.word == *selection) return;
    if (selections_.size() >= ClassifiedSelection::kCapacity) {
        clearPanelSelection(host().instructionPanel());
        host().showMessage(kFullMessage);
        return;
    }
    // Category 0 means not yet sorted; grading passes over such a selection. Appending here and to
    // the list together keeps row and index equal.
    selections_.append(ClassifiedWord{*selection, 0});
    list_->addItem(selection->text);
    // The old selection is repainted while current_ still points to it; only then does the new one
    // take over.
    if (current_ > 0) showSelection(current_, false);
    current_ = int(selections_.size());
    showSelection(current_, true);
    clearPanelSelection(host().instructionPanel());
    showCategory();
}

void ClassifiedTask::chooseCategory(int category) {
    if (!built_ || category < 1 || category > int(buttons_.size())) return;
    // Needed because this method can also be called directly, without a press on an enabled
    // button.
    if (!buttons_[category - 1]->isEnabled()) return;
    buttons_[category - 1]->setChecked(true);
    if (current_ > 0) selections_[current_ - 1].category = category;
}

void ClassifiedTask::clickItem(int index) {
    if (!built_ || index < 0 || index >= int(selections_.size())) return;
    if (current_ > 0) showSelection(current_, false);
    // Rows count from 0 and current_ from 1, so row 2 becomes selection 3.
    current_ = index + 1;
    showSelection(current_, true);
    showCategory();
}

void ClassifiedTask::doubleClickItem(int index) {
    if (!built_ || index < 0 || index >= int(selections_.size())) return;
    // Done before the removal, since showSelection looks the word up by its number and removeAt
    // shifts the numbers.
    if (current_ > 0) showSelection(current_, false);
    selections_.removeAt(index);
    // takeItem hands the item over to the caller, who has to delete it.
    delete list_->takeItem(index);
    // The last remaining selection becomes current; an emptied list gives 0, meaning none.
    current_ = int(selections_.size());
    if (current_ > 0) showSelection(current_, true);
    showCategory();
}

// Every button enabled and unchecked but the current selection's category;
// the list follows the current selection.
void ClassifiedTask::showCategory() {
    // Unchecking the checked button works only while the group is not exclusive.
    group_->setExclusive(false);
    for (const QPointer<QRadioButton>& button : buttons_) {
        button->setEnabled(true);
        button->setChecked(false);
    }
    group_->setExclusive(true);
    if (current_ == 0) return;
    const int category = selections_[current_ - 1].category;
    if (category > 0 && category <= int(buttons_.size())) buttons_[category - 1]->setChecked(true);
    // Moving the current row from code does not emit itemPressed, so clickItem is not called
    // again.
    list_->setCurrentRow(current_ - 1);
}

void ClassifiedTask::showSelection(int number, bool current) {
    showPanelSelection(host().instructionPanel(), selections_[number - 1].word, current);
}

int ClassifiedTask::GetScore() {
    // Without a built exercise the grade is 2 and no dialog appears.
    if (!built_) return 2;
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kKeyMessage);
    ClassifiedSelection::Result result =
        ClassifiedSelection::grade(selections_, int(buttons_.size()), record_.Answear);
    // Rows, pairs and lists are shown whole: the panes scroll sideways.
    result.pupil.keepLinesWhole();
    result.key.keepLinesWhole();
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void ClassifiedTask::Release() {
    built_ = false;
    selections_.clear();
    current_ = 0;
    selectableStart_ = 0;
    drag_.detach();
    for (const QPointer<QRadioButton>& button : buttons_)
        delete button.data();
    // Deleting the widgets only nulls the pointers; the list must be emptied too, because its size
    // serves as the number of categories.
    buttons_.clear();
    delete group_.data();
    delete list_.data();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void ClassifiedTask::HideAll() {
    host().instructionPanel()->hide();
    for (const QPointer<QRadioButton>& button : buttons_)
        if (button) button->hide();
    // Null before the first Build and after a Release.
    if (list_) list_->hide();
}

void ClassifiedTask::ShowAll() {
    host().instructionPanel()->show();
    for (const QPointer<QRadioButton>& button : buttons_)
        if (button) button->show();
    if (list_) list_->show();
}

}  // namespace tavolin
