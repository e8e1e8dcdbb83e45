/*
 * Puts the table exercise on screen and reads it back for grading. Build loads the instruction,
 * parses Vars into table_, then creates and fills the grid; this order matters, since the grid is
 * placed below the loaded panel and fillGrid reads table_. The grid has one row and one column
 * more than the table, so a cell's grid indices equal its row and column counted from 1. GetScore
 * passes the cells to TableExercise::grade and turns its flags into messages.
 */
#include "exercises/table/tabletask.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>

#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 100;
constexpr int kPanelCap = 150;
constexpr int kLeft = 70;
constexpr int kWidth = 660;
constexpr int kGridGap = 10;
constexpr int kGridBottom = 400;
constexpr int kDefaultColumnWidth = 100;

const QString kBuildMessage = QStringLiteral("DataBase not accesable");
const QString kScoreMessage = QStringLiteral("Database not accessable");

QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Enabled is the only flag set, so a header or label can be neither edited nor selected.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(panelColour());
    return item;
}

}  // namespace

TableTask::~TableTask() {
    delete grid_.data();
}

void TableTask::Build(const ExerciseRecord& record) {
    // Removes the grid of an earlier exercise, which would otherwise stay on the canvas once grid_
    // points to the new one.
    Release();
    record_ = record;
    // An unreadable field is only reported: building goes on with whatever the record holds.
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kBuildMessage);
    InstructionStyle style;
    style.raiseNumbers = true;
    const int panelHeight = loadInstructionPanel(host().instructionPanel(), record.Task, style,
                                                 PanelLayout{kPanelTop, true, kPanelCap});
    if (!record.canRead(QStringLiteral("Vars"))) host().showMessage(kBuildMessage);
    table_.emplace(record.Vars);
    createGrid(panelHeight);
    fillGrid();
    // A widget added to a parent that is already visible stays hidden until it is shown.
    grid_->show();
    // The first cell is current: typing goes into it without a click.
    grid_->setFocus();
}

void TableTask::createGrid(int panelHeight) {
    grid_ = new QTableWidget(host().canvas());
    grid_->setObjectName(QStringLiteral("TableGrid"));
    // The height shrinks by as much as the panel pushes the top down, so the lower edge stays at
    // 510: a panel of 150 gives a top of 260 and a height of 250.
    grid_->setGeometry(kLeft, kPanelTop + panelHeight + kGridGap, kWidth,
                       std::max(0, kGridBottom - panelHeight));
    grid_->setFont(exerciseFont());
    grid_->setFrameStyle(QFrame::NoFrame);
    grid_->setStyleSheet(QStringLiteral("QTableWidget{background:rgb(228,228,228);}"));
    // Row 0 and column 0 are the fixed cells; the widget's own headers stay
    // hidden so that the grid looks the same everywhere.
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setShowGrid(true);
    // CurrentChanged opens the editor as soon as a cell becomes current, so moving through the
    // grid with the keyboard needs no extra key before typing.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the current cell opens its editor at once; the view's own
    // selected-click trigger waits for the double-click interval and loses
    // the keys typed meanwhile.
    QObject::connect(grid_, &QTableWidget::cellClicked, grid_, [grid = grid_.data()](int r, int c) {
        // The fixed cells are not editable, so no editor opens on them. The grid is also the
        // connection's context, so the captured pointer is not used after the grid is gone.
        grid->edit(grid->model()->index(r, c));
    });
}

void TableTask::fillGrid() {
    const TableExercise& table = *table_;
    grid_->setRowCount(table.rowCount() + 1);
    grid_->setColumnCount(table.columnCount() + 1);
    grid_->setColumnWidth(0, table.labelColumnWidth());
    grid_->setItem(0, 0, fixedCell(QString()));
    for (int r = 0; r < table.rowCount(); ++r)
        grid_->setItem(r + 1, 0, fixedCell(table.rowLabels()[r]));
    // Relies on the width that createGrid has set, so the grid must have its geometry before it is
    // filled.
    const int width = table.headerColumnWidth(grid_->width());
    for (int j = 0; j < table.columnCount(); ++j) {
        grid_->setColumnWidth(j + 1, width);
        grid_->setItem(0, j + 1,
                       fixedCell(TableExercise::centredHeader(table.headers()[j], width)));
    }
    // A table without rows or columns has no cell to fill, so none is made current.
    if (table.rowCount() > 0 && table.columnCount() > 0) grid_->setCurrentCell(1, 1);
}

QList<QStringList> TableTask::cells() const {
    QList<QStringList> rows;
    for (int r = 1; r < grid_->rowCount(); ++r) {
        QStringList row;
        for (int j = 1; j < grid_->columnCount(); ++j) {
            // fillGrid creates items for the fixed cells alone; a cell the pupil has not filled
            // may have none and counts as empty.
            const QTableWidgetItem* item = grid_->item(r, j);
            row.append(item ? item->text() : QString());
        }
        rows.append(row);
    }
    return rows;
}

int TableTask::GetScore() {
    // With no exercise built the grade is 2, and no dialog is shown.
    if (!table_ || !grid_) return 2;
    // Leaving the current cell commits a cell still being edited, so the
    // check sees what the pupil sees.
    grid_->setCurrentCell(-1, -1);
    if (!record_.canRead(QStringLiteral("Answear"))) host().showMessage(kScoreMessage);
    TableExercise::Result result = table_->grade(cells(), record_.Answear, record_.Score);
    // Returns before showResult, because the panes stop at the cell whose entry was not found.
    if (result.keyMissing) {
        host().showMessage(QStringLiteral("Error in database"));
        return 1;
    }
    if (!record_.canRead(QStringLiteral("Score"))) host().showMessage(kScoreMessage);
    // A failed estimate is reported too, but the result is still shown with the grade that came
    // with it.
    if (result.estimateFailed) host().showMessage(QStringLiteral("Error in calculate estimate"));
    // Rows, pairs and lists are shown whole: the panes scroll sideways.
    result.pupil.keepLinesWhole();
    result.key.keepLinesWhole();
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void TableTask::Release() {
    // Deleting the grid also sets the QPointer to null, which is how GetScore, HideAll and ShowAll
    // notice that nothing is built.
    delete grid_.data();
    table_.reset();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void TableTask::HideAll() {
    host().instructionPanel()->hide();
    if (grid_) grid_->hide();
}

void TableTask::ShowAll() {
    host().instructionPanel()->show();
    if (grid_) grid_->show();
}

}  // namespace tavolin
