#include "teacherwindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "classmodel.h"
#include "classroom/reports.h"
#include "csvwriter.h"
#include "teacherlink.h"

namespace tavolin::teacher {
namespace {

enum PupilColumn { kLogin, kAddress, kScreen, kLastGrade, kPupilColumns };
enum GradeColumn {
    kTime,
    kGradeLogin,
    kKind,
    kSubPart,
    kTopic,
    kNumber,
    kGrade,
    kElapsed,
    kGradeColumns
};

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

void setCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
}

QTableWidget* makeTable(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    return table;
}

}  // namespace

TeacherWindow::TeacherWindow(ClassModel* model, TeacherLink* link, QWidget* parent)
    : QMainWindow(parent), model_(model), link_(link) {
    setWindowTitle(QStringLiteral("Tavolin — багшын компьютер"));
    buildLayout();
    connect(model_, &ClassModel::pupilChanged, this, &TeacherWindow::showPupil);
    connect(model_, &ClassModel::gradeAdded, this, &TeacherWindow::showNewGrade);
    for (int row = 0; row < model_->pupils().size(); ++row)
        showPupil(row);
}

void TeacherWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    pupils_ = makeTable(central, {QStringLiteral("Логин"), QStringLiteral("Адрес"),
                                  QStringLiteral("Экран"), QStringLiteral("Последняя оценка")});
    pupils_->setObjectName(QStringLiteral("pupils"));
    pupils_->setSelectionMode(QAbstractItemView::SingleSelection);
    grades_ = makeTable(central,
                        {QStringLiteral("Время"), QStringLiteral("Логин"), QStringLiteral("Вид"),
                         QStringLiteral("Раздел"), QStringLiteral("Тема"), QStringLiteral("Номер"),
                         QStringLiteral("Оценка"), QStringLiteral("Затрачено")});
    grades_->setObjectName(QStringLiteral("grades"));
    layout->addWidget(new QLabel(QStringLiteral("Ученики"), central));
    layout->addWidget(pupils_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Оценки"), central));
    layout->addWidget(grades_, 3);

    auto* messageRow = new QHBoxLayout;
    message_ = new QLineEdit(central);
    message_->setObjectName(QStringLiteral("message"));
    message_->setPlaceholderText(QStringLiteral("Сообщение ученику"));
    auto* toSelected = new QPushButton(QStringLiteral("Выбранному"), central);
    auto* toAll = new QPushButton(QStringLiteral("Всем"), central);
    messageRow->addWidget(message_, 1);
    messageRow->addWidget(toSelected);
    messageRow->addWidget(toAll);
    layout->addLayout(messageRow);

    auto* actions = new QHBoxLayout;
    auto* announceButton = new QPushButton(QStringLiteral("Найти учеников"), central);
    auto* endButton = new QPushButton(QStringLiteral("Завершить связь"), central);
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить CSV…"), central);
    actions->addWidget(announceButton);
    actions->addWidget(endButton);
    actions->addStretch(1);
    actions->addWidget(saveButton);
    layout->addLayout(actions);
    setCentralWidget(central);
    resize(820, 600);

    connect(toSelected, &QPushButton::clicked, this, &TeacherWindow::sendToSelected);
    connect(toAll, &QPushButton::clicked, this, &TeacherWindow::sendToAll);
    connect(message_, &QLineEdit::returnPressed, this, &TeacherWindow::sendToSelected);
    connect(announceButton, &QPushButton::clicked, this, &TeacherWindow::announce);
    connect(endButton, &QPushButton::clicked, this, &TeacherWindow::endLink);
    connect(saveButton, &QPushButton::clicked, this, &TeacherWindow::askAndSaveCsv);
}

void TeacherWindow::showPupil(int row) {
    if (row < 0 || row >= model_->pupils().size()) return;
    const Pupil& pupil = model_->pupils()[row];
    if (pupils_->rowCount() <= row) pupils_->setRowCount(row + 1);
    const QString login = pupil.login.isEmpty() ? QStringLiteral("(не вошёл)") : pupil.login;
    setCell(pupils_, row, kLogin, pupil.present ? login : login + QStringLiteral(" (вышел)"));
    setCell(pupils_, row, kAddress, pupil.address.toString());
    setCell(pupils_, row, kScreen, pupil.screen);
    setCell(pupils_, row, kLastGrade,
            pupil.grades.isEmpty() ? QString() : QString::number(pupil.grades.last().grade));
}

void TeacherWindow::showNewGrade(int row) {
    const Pupil& pupil = model_->pupils()[row];
    const GradeEntry& g = pupil.grades.last();
    const bool average = g.kind == GradeEntry::Kind::ControlAverage;
    const int line = grades_->rowCount();
    grades_->insertRow(line);
    setCell(grades_, line, kTime, g.at.toString(QStringLiteral("HH:mm:ss")));
    setCell(grades_, line, kGradeLogin, pupil.login);
    setCell(grades_, line, kKind, kindText(g.kind));
    setCell(grades_, line, kSubPart, average ? QString() : classroom::subPartReportName(g.subPart));
    setCell(grades_, line, kTopic, average ? QString() : QString::number(g.topic));
    setCell(grades_, line, kNumber, average ? QString() : QString::number(g.number));
    setCell(grades_, line, kGrade, QString::number(g.grade));
    setCell(grades_, line, kElapsed, g.elapsed);
    grades_->scrollToBottom();
}

void TeacherWindow::sendToSelected() {
    const int row = pupils_->currentRow();
    if (row < 0 || row >= model_->pupils().size() || message_->text().isEmpty()) {
        statusBar()->showMessage(QStringLiteral("Выберите ученика и напишите сообщение."));
        return;
    }
    const bool sent = link_->sendMessage(model_->pupils()[row].address, message_->text());
    statusBar()->showMessage(sent ? QStringLiteral("Сообщение отправлено.")
                                  : QStringLiteral("Компьютер ученика не отвечает."));
    if (sent) message_->clear();
}

void TeacherWindow::sendToAll() {
    if (message_->text().isEmpty()) return;
    int sent = 0;
    for (const QHostAddress& pupil : model_->addresses()) {
        if (link_->sendMessage(pupil, message_->text())) ++sent;
    }
    statusBar()->showMessage(
        QStringLiteral("Сообщение получили: %1 из %2.").arg(sent).arg(model_->addresses().size()));
    if (sent > 0) message_->clear();
}

void TeacherWindow::announce() {
    link_->announce();
    statusBar()->showMessage(QStringLiteral("Компьютер учителя объявлен в классе."));
}

void TeacherWindow::endLink() {
    link_->endLink(model_->addresses());
    statusBar()->showMessage(QStringLiteral("Связь с учениками завершена."));
}

bool TeacherWindow::saveCsv(const QString& path) {
    QString error;
    if (writeClassCsv(*model_, path, &error)) {
        statusBar()->showMessage(QStringLiteral("Сохранено: %1").arg(path));
        return true;
    }
    statusBar()->showMessage(QStringLiteral("Не удалось сохранить: %1").arg(error));
    return false;
}

void TeacherWindow::askAndSaveCsv() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результаты"),
                                     QStringLiteral("class.csv"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty() && !saveCsv(path)) {
        QMessageBox::warning(this, windowTitle(), statusBar()->currentMessage());
    }
}

}  // namespace tavolin::teacher
