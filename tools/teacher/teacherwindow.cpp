/*
 * Shows the class model in three tables and turns the teacher's clicks into calls on the link.
 * Model signals come in by row number, and the pupil table, the grid and gridModel_ are kept
 * parallel so that one number serves all three; the list of grades only grows, a line per grade. A
 * message opens a round of record numbers that the link's `sent` signal empties, and its outcome
 * is told when none are left. The status line serves all these paths, so the latest text replaces
 * the one before.
 */
#include "teacherwindow.h"

#include <QBrush>
#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "classgrid.h"
#include "classmodel.h"
#include "classroom/reports.h"
#include "csvwriter.h"
#include "teacherlink.h"

namespace tavolin::teacher {
namespace {

// The values are column indexes, so their order must match the titles given to makeTable() in
// buildLayout().
enum PupilColumn { kLogin, kLinked, kScreen, kAddress };
enum GradeColumn { kTime, kGradeLogin, kKind, kSubPart, kTopic, kNumber, kGrade, kElapsed };

// There is no default case, so a compiler can warn when a new kind is left out; a value outside
// the enum gives an empty text.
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

QString linkText(Pupil::Link link) {
    switch (link) {
        case Pupil::Link::Linked:
            return QStringLiteral("на связи");
        case Pupil::Link::NoAnswer:
            return QStringLiteral("не отвечает");
        case Pupil::Link::Ended:
            return QStringLiteral("связь завершена");
        case Pupil::Link::Left:
            return QStringLiteral("вышел");
    }
    return {};
}

QColor linkColour(Pupil::Link link) {
    switch (link) {
        case Pupil::Link::Linked:
            return QColor(0x1d, 0x7a, 0x1d);
        case Pupil::Link::NoAnswer:
            return QColor(0xb0, 0x30, 0x20);
        case Pupil::Link::Ended:
        case Pupil::Link::Left:
            return QColor(Qt::gray);
    }
    return {};
}

constexpr int kShownScreen = 80;
constexpr int kRefusedReportMs = 1000;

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
            return {};
    }
}

// A column is widened to show its text in full; never measured over all its
// rows, so that a long lesson costs no more per grade than a short one.
void widenFor(QTableWidget* table, int column, const QString& text) {
    // Text may have several lines, as the grid's titles do, so the widest line decides and not the
    // whole text.
    int needed = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = std::max(needed, table->fontMetrics().horizontalAdvance(line));
    // Room for the cell's margins and a little air: 120 px of text with a frame margin of 3 px
    // asks for 120 + 12 + 16 = 148 px.
    needed += 4 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 16;
    // Columns only grow here. One keeps the width of the widest text it has had, even after that
    // row is removed.
    if (table->columnWidth(column) < needed) table->setColumnWidth(column, needed);
}

// Creates the cell at its first use and afterwards touches it only when the text differs, so a
// repeated report costs no measuring. The table owns the item; the pointer is returned for callers
// that add colour or alignment, which later calls leave as they are.
QTableWidgetItem* setCell(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, column, item);
    }
    if (item->text() != text) {
        item->setText(text);
        widenFor(table, column, text);
    }
    return item;
}

void setHeader(QTableWidget* table, int column, const QString& text) {
    table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    widenFor(table, column, text);
}

// The grid's header: every title is two lines (sub-part, then topic and item),
// so its height is known without measuring hundreds of titles each time a
// column comes.
class TitleHeader : public QHeaderView {
  public:
    explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    QSize sizeHint() const override {
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        // With a line spacing of 15 px and a margin of 4 px the height is 2 * 15 + 4 * 4 = 46 px,
        // however many columns there are.
        return {length(), 2 * fontMetrics().lineSpacing() + 4 * margin};
    }
};

// Columns as wide as their texts, never cut: a table wider than its place scrolls.
QTableWidget* makeTable(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    for (int column = 0; column < headers.size(); ++column)
        setHeader(table, column, headers[column]);
    return table;
}

}  // namespace

TeacherWindow::TeacherWindow(ClassModel* model, TeacherLink* link, QWidget* parent)
    : QMainWindow(parent), model_(model), link_(link) {
    setWindowTitle(QStringLiteral("Tavolin — багшын компьютер"));
    setObjectName(QStringLiteral("teacherConsole"));
    // Set before any button can be pressed; setConfirmation() replaces it whole.
    confirm_ = [this](const QString& question) { return askEndLink(question); };
    buildLayout();
    connect(model_, &ClassModel::pupilChanged, this, &TeacherWindow::showPupil);
    connect(model_, &ClassModel::pupilRemoved, this, &TeacherWindow::removePupil);
    connect(model_, &ClassModel::gradeAdded, this, &TeacherWindow::showNewGrade);
    connect(link_, &TeacherLink::sent, this, &TeacherWindow::messageSent);
    connect(&link_->records(), &classroom::RecordServer::connectionRefused, this,
            &TeacherWindow::countRefused);
    // The model may already hold pupils whose signals were sent before this window existed. They
    // are replayed from row 0 upwards, since showPupil() adds a row only when the tables do not
    // reach it yet, and each pupil's grades come after the row they are put in.
    for (int row = 0; row < model_->pupils().size(); ++row) {
        showPupil(row);
        for (const GradeEntry& entry : model_->pupils()[row].grades)
            showGrade(row, entry);
    }
    // With an empty model the loop above does nothing, so the waiting text has to be set here.
    showSummary();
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
    pupils_->setSelectionMode(QAbstractItemView::SingleSelection);

    grid_ = makeTable(central, {QStringLiteral("Ученик"), QStringLiteral("Средняя")});
    // Replacing the header drops the section widths and the resize mode that makeTable() set, so
    // both are set again below. The titles survive, because the table's model holds them and not
    // the header.
    auto* titles = new TitleHeader(grid_);
    grid_->setHorizontalHeader(titles);
    // Fixed stops dragging by hand only; setColumnWidth() in widenFor() still works.
    titles->setSectionResizeMode(QHeaderView::Fixed);
    // New sections start as narrow as they can be, so widenFor() alone decides the width and a
    // short title does not leave a wide empty column.
    titles->setDefaultSectionSize(titles->minimumSectionSize());
    for (int column = 0; column < grid_->columnCount(); ++column)
        widenFor(grid_, column, grid_->horizontalHeaderItem(column)->text());
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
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
    // Spare width is shared three parts to the grid and two to the list.
    gradeViews->setStretchFactor(0, 3);
    gradeViews->setStretchFactor(1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Ученики"), central));
    layout->addWidget(pupils_, 2);
    layout->addWidget(gradeViews, 3);

    auto* messageRow = new QHBoxLayout;
    message_ = new QLineEdit(central);
    message_->setObjectName(QStringLiteral("message"));
    // The field cuts typed and pasted text at this length, so no longer message can be sent from
    // it. The placeholder names the same number and has to change with it.
    message_->setMaxLength(100);
    message_->setPlaceholderText(QStringLiteral("Сообщение ученику (до 100 знаков)"));
    auto* toSelected = new QPushButton(QStringLiteral("Выбранному"), central);
    toSelected->setObjectName(QStringLiteral("toSelected"));
    auto* toAll = new QPushButton(QStringLiteral("Всем"), central);
    toAll->setObjectName(QStringLiteral("toAll"));
    messageRow->addWidget(message_, 1);
    messageRow->addWidget(toSelected);
    messageRow->addWidget(toAll);
    layout->addLayout(messageRow);

    auto* actions = new QHBoxLayout;
    auto* announceButton = new QPushButton(QStringLiteral("Найти учеников"), central);
    announceButton->setObjectName(QStringLiteral("announce"));
    auto* endButton = new QPushButton(QStringLiteral("Завершить связь…"), central);
    endButton->setObjectName(QStringLiteral("endLink"));
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить CSV…"), central);
    saveButton->setObjectName(QStringLiteral("save"));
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
    summary_ = new QLabel(statusBar());
    summary_->setObjectName(QStringLiteral("summary"));
    // Room for the longest count, so that nothing is cut as pupils come.
    summary_->setMinimumWidth(summary_->fontMetrics().horizontalAdvance(
        QStringLiteral("На связи: 30, не отвечают: 30, связь завершена: 30, вышли: 30")));
    summary_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(summary_);
    // Fixed only after the summary label is in, so that the height hint takes the label into
    // account.
    statusBar()->setFixedHeight(statusBar()->sizeHint().height());
    resize(1100, 700);

    connect(toSelected, &QPushButton::clicked, this, &TeacherWindow::sendToSelected);
    connect(toAll, &QPushButton::clicked, this, &TeacherWindow::sendToAll);
    // Enter in the message field does the same as the button for the selected pupil, never the one
    // for all.
    connect(message_, &QLineEdit::returnPressed, this, &TeacherWindow::sendToSelected);
    connect(announceButton, &QPushButton::clicked, this, &TeacherWindow::announce);
    connect(endButton, &QPushButton::clicked, this, &TeacherWindow::endLink);
    connect(saveButton, &QPushButton::clicked, this, &TeacherWindow::askAndSaveCsv);
}

void TeacherWindow::say(const QString& text) {
    statusBar()->showMessage(text);
}

void TeacherWindow::showSummary() {
    // Indexed by the numeric value of Pupil::Link: 0 linked, 1 no answer, 2 ended, 3 left. A fifth
    // value needs a larger array, and another order in the enum would put the counts under the
    // wrong words.
    int counts[4] = {};
    for (const Pupil& pupil : model_->pupils())
        ++counts[static_cast<int>(pupil.link)];
    if (model_->pupils().isEmpty()) {
        summary_->setText(QStringLiteral("Ожидание учеников…"));
        return;
    }
    // The linked count is shown even when it is 0, the others only when they are not. Counts of 3,
    // 0, 1, 0 give "На связи: 3, связь завершена: 1".
    QStringList parts{QStringLiteral("На связи: %1").arg(counts[0])};
    if (counts[1]) parts << QStringLiteral("не отвечают: %1").arg(counts[1]);
    if (counts[2]) parts << QStringLiteral("связь завершена: %1").arg(counts[2]);
    if (counts[3]) parts << QStringLiteral("вышли: %1").arg(counts[3]);
    summary_->setText(parts.join(QStringLiteral(", ")));
}

// Serves both a new pupil and a change to a known one; the cells whose text is the same are left
// alone by setCell().
void TeacherWindow::showPupil(int row) {
    if (row < 0 || row >= model_->pupils().size()) return;
    const Pupil& pupil = model_->pupils()[row];
    // A row the table does not reach yet is new. It goes into both tables and gridModel_ at the
    // same index, or later grades would land beside another pupil.
    if (pupils_->rowCount() <= row) {
        pupils_->insertRow(row);
        grid_->insertRow(row);
        gridModel_.insertRow(row);
        // The average is always the last column. Its cell is styled once here, and since later
        // columns are inserted before it, the cell moves right with its style.
        QTableWidgetItem* average = setCell(grid_, row, grid_->columnCount() - 1, QString());
        average->setTextAlignment(Qt::AlignCenter);
        QFont bold = average->font();
        bold.setBold(true);
        average->setFont(bold);
    }
    const QString login = shownLogin(pupil.login);
    setCell(pupils_, row, kLogin, login);
    setCell(pupils_, row, kLinked, linkText(pupil.link))->setForeground(linkColour(pupil.link));
    setCell(pupils_, row, kScreen, shownText(pupil.screen, kShownScreen));
    setCell(pupils_, row, kAddress, pupil.address.toString());
    setCell(grid_, row, 0, login);
    showSummary();
}

// All three are shortened together to stay parallel. The list of grades keeps its lines, which
// hold plain texts and no row number.
void TeacherWindow::removePupil(int row) {
    pupils_->removeRow(row);
    grid_->removeRow(row);
    gridModel_.removeRow(row);
    showSummary();
}

// Relies on being called directly as each grade is appended; if the call came after a second one,
// last() would show that one twice and lose the first.
void TeacherWindow::showNewGrade(int row) {
    showGrade(row, model_->pupils()[row].grades.last());
}

// Puts one grade into the grid, when it has a place there, and in any case adds a line to the
// list. The pupil's row must already be in the tables.
void TeacherWindow::showGrade(int row, const GradeEntry& g) {
    const Pupil& pupil = model_->pupils()[row];
    if (const auto placed = gridModel_.add(row, g)) {
        // Column 0 holds the login, so grade column 0 of gridModel_ is column 1 of the table.
        const int column = placed->column + 1;
        if (placed->newColumn) {
            // The columns to the right move along. With pupil, two exercises and average at 0 to
            // 3, a new exercise placed at 1 goes in at 2, and the average moves from 3 to 4.
            grid_->insertColumn(column);
            setHeader(grid_, column, ClassGrid::columnTitle(gridModel_.columns()[placed->column]));
        }
        QTableWidgetItem* item = setCell(grid_, row, column, QString::number(g.grade));
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(markColour(g.grade));
        const auto average = gridModel_.average(row);
        // The column count is read again here, as the insertion above may have moved the average.
        setCell(grid_, row, grid_->columnCount() - 1,
                average ? ClassGrid::averageText(*average) : QString());
    }
    // A control's average belongs to no single exercise, so its sub-part, topic and number cells
    // stay blank instead of showing numbers without meaning.
    const bool average = g.kind == GradeEntry::Kind::ControlAverage;
    const int line = grades_->rowCount();
    grades_->insertRow(line);
    setCell(grades_, line, kTime, g.at.toString(QStringLiteral("HH:mm:ss")));
    // The login is written as it stands now; later changes to the pupil do not reach lines already
    // in the list.
    setCell(grades_, line, kGradeLogin, shownLogin(pupil.login));
    setCell(grades_, line, kKind, kindText(g.kind));
    setCell(grades_, line, kSubPart, average ? QString() : classroom::subPartReportName(g.subPart));
    setCell(grades_, line, kTopic, average ? QString() : QString::number(g.topic));
    setCell(grades_, line, kNumber, average ? QString() : QString::number(g.number));
    QTableWidgetItem* mark = setCell(grades_, line, kGrade, QString::number(g.grade));
    // Marks other than 2 to 5 have no colour, and then the cell keeps the table's own background.
    if (const QColor colour = markColour(g.grade); colour.isValid()) mark->setBackground(colour);
    setCell(grades_, line, kElapsed, shownText(g.elapsed, 20));
    // Once for all the grades that come in one turn of the event loop.
    if (!scrollPending_) {
        scrollPending_ = true;
        // A zero timer fires after the events at hand, so thirty grades replayed by the
        // constructor cause one scroll and not thirty. The flag is cleared first, so that the next
        // grade can ask again.
        QTimer::singleShot(0, this, [this] {
            scrollPending_ = false;
            grades_->scrollToBottom();
        });
    }
}

void TeacherWindow::sendToSelected() {
    const int row = pupils_->currentRow();
    if (row < 0 || row >= model_->pupils().size() || message_->text().isEmpty()) {
        say(QStringLiteral("Выберите ученика и напишите сообщение."));
        return;
    }
    const Pupil& pupil = model_->pupils()[row];
    // Messages go to an address, not to a person. If one pupil has left row 0 and another now sits
    // at the same computer in row 1, rowAt() gives 1, and a message meant for the first is stopped
    // here.
    if (!pupil.present() || model_->rowAt(pupil.address) != row) {
        say(QStringLiteral("Ученик %1 вышел.").arg(shownLogin(pupil.login)));
        return;
    }
    startMessage({pupil.address}, shownLogin(pupil.login));
}

void TeacherWindow::sendToAll() {
    if (message_->text().isEmpty()) {
        say(QStringLiteral("Напишите сообщение."));
        return;
    }
    if (model_->addresses().isEmpty()) {
        say(QStringLiteral("Нет учеников на связи."));
        return;
    }
    startMessage(model_->addresses(), QString());
}

void TeacherWindow::startMessage(const QList<QHostAddress>& pupils, const QString& login) {
    // Starting afresh abandons the round before it: late answers to an earlier message are no
    // longer in `waiting` and are ignored.
    round_ = MessageRound{};
    round_.text = message_->text();
    round_.login = login;
    round_.total = static_cast<int>(pupils.size());
    for (const QHostAddress& pupil : pupils) {
        // A refused send returns 0 and is not waited for, yet it stays in the total: of 30 pupils
        // with 2 refused and 28 reached, the status line says 28 of 30.
        if (const quint64 id = link_->sendMessage(pupil, round_.text)) round_.waiting.insert(id);
    }
    // Cleared before the round can finish, because finishMessage() gives the text back only to an
    // empty field.
    message_->clear();
    say(QStringLiteral("Сообщение отправляется…"));
    // When every send was refused no `sent` signal will follow, so the round is closed here.
    if (round_.waiting.isEmpty()) finishMessage();
}

void TeacherWindow::messageSent(quint64 id, const QHostAddress&, bool delivered) {
    // The link reports greetings and farewells through the same signal. remove() both finds out
    // whether the number belongs to this round and strikes it off.
    if (!round_.waiting.remove(id)) return;
    if (delivered) ++round_.delivered;
    if (round_.waiting.isEmpty()) finishMessage();
}

void TeacherWindow::finishMessage() {
    // If nobody got the message, its text returns for another try, unless the teacher has begun to
    // write a new one.
    if (round_.delivered == 0 && message_->text().isEmpty()) message_->setText(round_.text);
    if (!round_.login.isEmpty()) {
        say(round_.delivered
                ? QStringLiteral("Сообщение получил ученик %1.").arg(round_.login)
                : QStringLiteral("Компьютер ученика %1 не отвечает.").arg(round_.login));
    } else {
        say(QStringLiteral("Сообщение получили: %1 из %2.")
                .arg(round_.delivered)
                .arg(round_.total));
    }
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
    // An empty function counts as a no, so the link is not ended without an answer.
    if (!confirm_ || !confirm_(question)) {
        say(QStringLiteral("Связь не завершена."));
        return;
    }
    // The addresses are read after the answer, since the dialog runs an event loop in which pupils
    // may come or go, and before linkEnded() changes their state.
    link_->endLink(model_->addresses());
    model_->linkEnded();
    say(QStringLiteral("Связь с учениками завершена."));
}

// A flood is told of once a second at most, never record by record.
void TeacherWindow::countRefused(const QHostAddress& pupil) {
    // An empty table means that no report is due, so the first refusal starts the timer and the
    // rest only add to the counts. The test has to come before the count below.
    if (refused_.isEmpty()) QTimer::singleShot(kRefusedReportMs, this, &TeacherWindow::sayRefused);
    ++refused_[pupil.toString()];
}

void TeacherWindow::sayRefused() {
    QStringList parts;
    for (auto it = refused_.cbegin(); it != refused_.cend(); ++it) {
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        qInfo().noquote() << QStringLiteral("teacher: %1 records from %2 refused, too many at once")
                                 .arg(it.value())
                                 .arg(it.key());
    }
    // Emptying the table also lets the next refusal start a new timer.
    refused_.clear();
    say(QStringLiteral("Слишком много записей сразу, не принято: %1.")
            .arg(parts.join(QStringLiteral(", "))));
}

bool TeacherWindow::askEndLink(const QString& question) {
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
    QPushButton* end = box.addButton(QStringLiteral("Завершить связь"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter therefore keeps the link. Closing the box does not make `end` the clicked button
    // either, so true comes only from choosing it.
    box.setDefaultButton(keep);
    box.exec();
    return box.clickedButton() == end;
}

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
    // An empty path means that the dialog was cancelled. After a failure the box repeats the
    // status line, which saveCsv() has just filled with the reason.
    if (!path.isEmpty() && !saveCsv(path)) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), statusBar()->currentMessage(),
                        QMessageBox::NoButton, this);
        box.addButton(QStringLiteral("Закрыть"), QMessageBox::AcceptRole);
        box.exec();
    }
}

}  // namespace tavolin::teacher
