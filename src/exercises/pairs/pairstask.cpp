#include "exercises/pairs/pairstask.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include "exercises/instructionpanel.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 100;
constexpr int kPanelCap = 200;
constexpr int kLeft = 70;
constexpr int kWidth = 660;
constexpr int kListGap = 10;
constexpr int kListBottom = 500;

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
    const int panelHeight =
        loadInstructionPanel(panel, record.Task + record.Vars, InstructionStyle{},
                             PanelLayout{kPanelTop, true, kPanelCap});
    selectableStart_ = varsTextStart(record.Task, int(panel->toPlainText().size()));
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    drag_.attach(panel, selectableStart_,
                 [this](int first, int last) { selectRange(first, last); });
    createList(kPanelTop + panelHeight + kListGap);
    built_ = true;
    panel->setFocus();
}

void PairsTask::createList(int top) {
    list_ = new QListWidget(host().canvas());
    list_->setObjectName(QStringLiteral("PairsList"));
    list_->setGeometry(kLeft, top, kWidth, std::max(0, kListBottom - top));
    list_->setFont(exerciseFont());
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { doubleClickItem(list_->row(item)); });
    list_->show();
}

void PairsTask::selectRange(int first, int last) {
    if (!built_) return;
    const QString text = host().instructionPanel()->toPlainText();
    const std::optional<WordInf> selection = SelectionText::snap(text, first, last);
    if (!selection || selection->start < selectableStart_) return;
    clearPanelSelection(host().instructionPanel());
    switch (pairs_.add(selection->text)) {
        case PairSelection::Added::Started:
            list_->addItem(kItemIndent + selection->text + QStringLiteral(" - "));
            break;
        case PairSelection::Added::Completed:
            list_->item(list_->count() - 1)
                ->setText(kItemIndent + PairSelection::pairLine(pairs_.pairs().last()));
            break;
        case PairSelection::Added::Duplicate:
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
    if (!built_) return 2;
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kDatabaseMessage);
    const PairSelection::Result result = PairSelection::grade(pairs_.pairs(), record_.Answear);
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void PairsTask::Release() {
    built_ = false;
    pairs_.clear();
    selectableStart_ = 0;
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
