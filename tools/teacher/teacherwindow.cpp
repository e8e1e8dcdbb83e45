/*
 * Shows the class model in three tables and turns the teacher's buttons into calls on the link and
 * the CSV writer. A model signal redraws the pupil's row and the whole grid, while each new grade
 * also adds a line to the running list. Row numbers of the pupil table and the grid equal the
 * model's, and that is how a selected row leads to an address. Outcomes are reported through say()
 * in the status line.
 */
#include "teacherwindow.h"

#include <QBrush>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "classgrid.h"
#include "classmodel.h"
#include "classroom/reports.h"
#include "csvwriter.h"
#include "teacherlink.h"

namespace tavolin::teacher {
namespace {

// The values are column positions and must follow the order of the headers given to makeTable() in
// buildLayout().
enum PupilColumn { kLogin, kLinked, kScreen, kAddress };
enum GradeColumn { kTime, kGradeLogin, kKind, kSubPart, kTopic, kNumber, kGrade, kElapsed };

QString kindText(GradeEntry::Kind kind) {
    switch (kind) {
        case GradeEntry::Kind::Exercise:
            return QStringLiteral("упражнение");
        case GradeEntry::Kind::ControlItem:
            return QStringLiteral("контрольное");
        case GradeEntry::Kind::ControlAverage:
            return QStringLiteral("контрольная, средняя");
    }
    return {};
}

QString loginText(const Pupil& pupil) {
    // A computer is listed from its first greeting, so a pupil may have no login yet.
    return pupil.login.isEmpty() ? QStringLiteral("(не вошёл)") : pupil.login;
}

// The school marks in the colours a teacher's register uses.
QColor markColour(int grade) {
    switch (grade) {
        case 5:
            return QColor(0xb6, 0xe3, 0xa8);
        case 4:
            return QColor(0xc9, 0xe2, 0xf8);
        case 3:
            return QColor(0xfb, 0xe5, 0x9d);
        case 2:
            return QColor(0xf4, 0xb4, 0xb0);
        default:
            // An invalid colour means no mark colour; callers test isValid() and leave the cell's
            // background alone.
            return {};
    }
}

QTableWidgetItem* setCell(QTableWidget* table, int row, int column, const QString& text) {
    // The table takes ownership and deletes the item that was in the cell. Colours and fonts go
    // with it, so callers set them again on the returned item.
    auto* item = new QTableWidgetItem(text);
    // The tables only display the model; an edit typed here would never reach it.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
    return item;
}

// Columns as wide as their texts, never cut: a table wider than its place scrolls.
QTableWidget* makeTable(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    return table;
}

}  // namespace

TeacherWindow::TeacherWindow(ClassModel* model, TeacherLink* link, QWidget* parent)
    : QMainWindow(parent), model_(model), link_(link) {
    setWindowTitle(QStringLiteral("Tavolin — багшын компьютер"));
    // The default question is a dialog; setConfirmation() can put another function in its place
    // before endLink() asks.
    confirm_ = [this](const QString& question) { return askEndLink(question); };
    // The tables must exist before the signals are connected and the first rows are drawn, as the
    // slots write straight into them.
    buildLayout();
    connect(model_, &ClassModel::pupilChanged, this, [this](int row) {
        showPupil(row);
        // Any grade can add a column or change an average, so the grid is redrawn as a whole.
        showGrid();
    });
    connect(model_, &ClassModel::gradeAdded, this, &TeacherWindow::showNewGrade);
    // The model may have pupils from before this window, for whom no signal will come.
    for (int row = 0; row < model_->pupils().size(); ++row)
        showPupil(row);
    showGrid();
}

void TeacherWindow::setConfirmation(std::function<bool(const QString&)> confirm) {
    confirm_ = std::move(confirm);
}

void TeacherWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    pupils_ = makeTable(central, {QStringLiteral("Ученик"), QStringLiteral("Связь"),
                                  QStringLiteral("Экран"), QStringLiteral("Адрес")});
    pupils_->setObjectName(QStringLiteral("pupils"));
    // Messages go to the current row, so one row at a time may be selected.
    pupils_->setSelectionMode(QAbstractItemView::SingleSelection);

    grid_ = makeTable(central, {QStringLiteral("Ученик"), QStringLiteral("Средняя")});
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // Undoes the stretching set by makeTable(), so the average column at the end stays as narrow
    // as its text.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    grades_ = makeTable(central,
                        {QStringLiteral("Время"), QStringLiteral("Ученик"), QStringLiteral("Вид"),
                         QStringLiteral("Раздел"), QStringLiteral("Тема"), QStringLiteral("Номер"),
                         QStringLiteral("Оценка"), QStringLiteral("Затрачено")});
    grades_->setObjectName(QStringLiteral("grades"));

    auto* gradeViews = new QSplitter(Qt::Horizontal, central);
    auto* gridPane = new QWidget(gradeViews);
    auto* gridLayout = new QVBoxLayout(gridPane);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("Оценки урока"), gridPane));
    gridLayout->addWidget(grid_);
    auto* listPane = new QWidget(gradeViews);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("Все оценки по порядку"), listPane));
    listLayout->addWidget(grades_);
    gradeViews->addWidget(gridPane);
    gradeViews->addWidget(listPane);
    // Extra width is shared 3 to 2 between the grid and the list.
    gradeViews->setStretchFactor(0, 3);
    gradeViews->setStretchFactor(1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Ученики"), central));
    layout->addWidget(pupils_, 2);
    layout->addWidget(gradeViews, 3);

    auto* messageRow = new QHBoxLayout;
    message_ = new QLineEdit(central);
    message_->setObjectName(QStringLiteral("message"));
    // Keep this limit and the placeholder's "до 100 знаков" the same.
    message_->setMaxLength(100);
    message_->setPlaceholderText(QStringLiteral("Сообщение ученику (до 100 знаков)"));
    auto* toSelected = new QPushButton(QStringLiteral("Выбранному"), central);
    auto* toAll = new QPushButton(QStringLiteral("Всем"), central);
    messageRow->addWidget(message_, 1);
    messageRow->addWidget(toSelected);
    messageRow->addWidget(toAll);
    layout->addLayout(messageRow);

    auto* actions = new QHBoxLayout;
    auto* announceButton = new QPushButton(QStringLiteral("Найти учеников"), central);
    auto* endButton = new QPushButton(QStringLiteral("Завершить связь…"), central);
    endButton->setObjectName(QStringLiteral("endLink"));
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить CSV…"), central);
    actions->addWidget(announceButton);
    actions->addStretch(1);
    actions->addWidget(saveButton);
    // Far from the message field and its buttons.
    actions->addSpacing(24);
    actions->addWidget(endButton);
    layout->addLayout(actions);
    setCentralWidget(central);

    // The status line is there from the start with its full height, so the
    // first message moves nothing.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(statusBar()->sizeHint().height());
    say(QStringLiteral("Ожидание учеников…"));
    resize(1100, 700);

    connect(toSelected, &QPushButton::clicked, this, &TeacherWindow::sendToSelected);
    connect(toAll, &QPushButton::clicked, this, &TeacherWindow::sendToAll);
    // Enter acts like the button for the selected pupil, never like the one for the whole class.
    connect(message_, &QLineEdit::returnPressed, this, &TeacherWindow::sendToSelected);
    connect(announceButton, &QPushButton::clicked, this, &TeacherWindow::announce);
    connect(endButton, &QPushButton::clicked, this, &TeacherWindow::endLink);
    connect(saveButton, &QPushButton::clicked, this, &TeacherWindow::askAndSaveCsv);
}

void TeacherWindow::say(const QString& text) {
    // Without a timeout the text stays until the next message, and askAndSaveCsv() relies on
    // reading it back.
    statusBar()->showMessage(text);
}

void TeacherWindow::showPupil(int row) {
    if (row < 0 || row >= model_->pupils().size()) return;
    const Pupil& pupil = model_->pupils()[row];
    // The table grows to hold the row and never shrinks, just as the model only appends pupils.
    if (pupils_->rowCount() <= row) pupils_->setRowCount(row + 1);
    setCell(pupils_, row, kLogin, loginText(pupil));
    // setCell() returns a new item each time, so the colour is set on every redraw: green while
    // linked, grey after leaving.
    setCell(pupils_, row, kLinked,
            pupil.present ? QStringLiteral("на связи") : QStringLiteral("вышел"))
        ->setForeground(pupil.present ? QBrush(QColor(0x1d, 0x7a, 0x1d)) : QBrush(Qt::gray));
    setCell(pupils_, row, kScreen, pupil.screen);
    setCell(pupils_, row, kAddress, pupil.address.toString());
}

void TeacherWindow::showGrid() {
    // A fresh snapshot of the model, valid for this one redraw.
    const ClassGrid grid = ClassGrid::of(*model_);
    const int columns = static_cast<int>(grid.columns().size());
    // Old items must go, since cells without a grade are skipped below and would otherwise keep a
    // text from a previous column layout. The headers are cleared too and are set again further
    // down.
    grid_->clear();
    // Two more than the graded items: the name in column 0 and the average at the end. With 3
    // items there are 5 columns, the grades in 1 to 3 and the average in 4.
    grid_->setColumnCount(columns + 2);
    grid_->setRowCount(grid.rowCount());
    QStringList headers{QStringLiteral("Ученик")};
    for (const GridColumn& column : grid.columns())
        headers << ClassGrid::columnTitle(column);
    headers << QStringLiteral("Средняя");
    grid_->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < grid.rowCount(); ++row) {
        // ClassGrid::of() makes one row per pupil in model order, so the same index serves both.
        setCell(grid_, row, 0, loginText(model_->pupils()[row]));
        for (int column = 0; column < columns; ++column) {
            const auto grade = grid.grade(row, column);
            // No grade leaves the cell without an item, which differs from a reported 0, shown as
            // "0".
            if (!grade) continue;
            QTableWidgetItem* item = setCell(grid_, row, column + 1, QString::number(*grade));
            item->setTextAlignment(Qt::AlignCenter);
            if (const QColor colour = markColour(*grade); colour.isValid())
                item->setBackground(colour);
        }
        const auto average = grid.average(row);
        // A pupil with no mark from 2 to 5 gets an empty text here instead of a zero.
        QTableWidgetItem* item = setCell(grid_, row, columns + 1,
                                         average ? ClassGrid::averageText(*average) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        // font() returns a copy, so the changed font has to be set back.
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
}

void TeacherWindow::showNewGrade(int row) {
    const Pupil& pupil = model_->pupils()[row];
    // Relies on ClassModel::apply() appending the grade before it emits gradeAdded. Through a
    // queued connection, last() could already be a later grade.
    const GradeEntry& g = pupil.grades.last();
    const bool average = g.kind == GradeEntry::Kind::ControlAverage;
    // The row count before the insertion is the index of the new last line.
    const int line = grades_->rowCount();
    grades_->insertRow(line);
    setCell(grades_, line, kTime, g.at.toString(QStringLiteral("HH:mm:ss")));
    // The login is written as known at this moment; a later sign-in does not change lines already
    // in the list.
    setCell(grades_, line, kGradeLogin, loginText(pupil));
    setCell(grades_, line, kKind, kindText(g.kind));
    // An average carries only zeros for section, topic and number, so these cells are left blank,
    // as in the CSV.
    setCell(grades_, line, kSubPart, average ? QString() : classroom::subPartReportName(g.subPart));
    setCell(grades_, line, kTopic, average ? QString() : QString::number(g.topic));
    setCell(grades_, line, kNumber, average ? QString() : QString::number(g.number));
    QTableWidgetItem* mark = setCell(grades_, line, kGrade, QString::number(g.grade));
    if (const QColor colour = markColour(g.grade); colour.isValid()) mark->setBackground(colour);
    setCell(grades_, line, kElapsed, g.elapsed);
    // Keeps the newest grade in view.
    grades_->scrollToBottom();
}

void TeacherWindow::sendToSelected() {
    const int row = pupils_->currentRow();
    // currentRow() is -1 when no row is current. The upper bound guards the index into the model,
    // and an empty message is refused with the same hint.
    if (row < 0 || row >= model_->pupils().size() || message_->text().isEmpty()) {
        say(QStringLiteral("Выберите ученика и напишите сообщение."));
        return;
    }
    const bool sent = link_->sendMessage(model_->pupils()[row].address, message_->text());
    say(sent ? QStringLiteral("Сообщение отправлено.")
             : QStringLiteral("Компьютер ученика не отвечает."));
    // After a failure the text stays in the field, ready to be sent again.
    if (sent) message_->clear();
}

void TeacherWindow::sendToAll() {
    if (message_->text().isEmpty()) {
        say(QStringLiteral("Напишите сообщение."));
        return;
    }
    int sent = 0;
    // The list includes pupils who have left, so they count in the total: 20 listed with 18
    // reached reads "18 из 20".
    for (const QHostAddress& pupil : model_->addresses()) {
        if (link_->sendMessage(pupil, message_->text())) ++sent;
    }
    say(QStringLiteral("Сообщение получили: %1 из %2.").arg(sent).arg(model_->addresses().size()));
    // One delivery is enough to clear the field; it keeps the text only when nobody was reached.
    if (sent > 0) message_->clear();
}

void TeacherWindow::announce() {
    link_->announce();
    say(QStringLiteral("Компьютер учителя объявлен в классе."));
}

void TeacherWindow::endLink() {
    const QString question = QStringLiteral(
        "Завершить связь со всеми учениками?\n"
        "Оценки больше не будут приходить, а ученики увидят сообщение "
        "«Багшын компьютертай холбоо таһарба».");
    // An empty std::function throws when called, so it is tested first and counts as a refusal.
    if (!confirm_ || !confirm_(question)) {
        say(QStringLiteral("Связь не завершена."));
        return;
    }
    // Goes to every pupil in the model, those marked as gone included.
    link_->endLink(model_->addresses());
    say(QStringLiteral("Связь с учениками завершена."));
}

bool TeacherWindow::askEndLink(const QString& question) {
    // The buttons are added by hand to carry their own captions, so no standard ones are
    // requested.
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
    QPushButton* end = box.addButton(QStringLiteral("Завершить связь"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter chooses to keep the link; ending it takes a deliberate choice of the other button.
    box.setDefaultButton(keep);
    box.exec();
    // With custom buttons the return value of exec() does not tell which one was pressed, so the
    // clicked button is compared. Escape selects the button with the reject role and gives false.
    return box.clickedButton() == end;
}

// Opens no dialog itself: the result goes to the status line and the return value, and the caller
// decides whether to show more.
bool TeacherWindow::saveCsv(const QString& path) {
    QString error;
    if (writeClassCsv(*model_, path, &error)) {
        say(QStringLiteral("Сохранено: %1").arg(path));
        return true;
    }
    say(QStringLiteral("Не удалось сохранить: %1").arg(error));
    return false;
}

void TeacherWindow::askAndSaveCsv() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результаты"),
                                     QStringLiteral("класс.csv"), QStringLiteral("CSV (*.csv)"));
    // An empty path means the teacher cancelled the file dialog, which is no error and changes
    // nothing.
    if (!path.isEmpty() && !saveCsv(path)) {
        // saveCsv() has just put the reason in the status line, and the box repeats it; a say() in
        // between would replace that text.
        QMessageBox box(QMessageBox::Warning, windowTitle(), statusBar()->currentMessage(),
                        QMessageBox::NoButton, this);
        box.addButton(QStringLiteral("Закрыть"), QMessageBox::AcceptRole);
        box.exec();
    }
}

}  // namespace tavolin::teacher
