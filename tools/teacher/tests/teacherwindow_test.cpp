#include "teacherwindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpSocket>
#include <memory>
#include <vector>

#include "classmodel.h"
#include "classroom/classroomlink.h"
#include "classroom/loopback.h"
#include "support/testfiles.h"
#include "teacherlink.h"

namespace tavolin::teacher {
namespace {

using testutil::kLoopback;
const QHostAddress kOther = testutil::kOtherAddress;
using testutil::waitUntil;

// The window holds pointers to the model and the link, so it is declared after both: it is built
// last and destroyed first.
class TeacherWindowTest : public ::testing::Test {
  protected:
    TeacherWindowTest()
        : settings(testutil::loopbackSettings()), link(settings), window(&model, &link) {
        feedModel(&link, &model);
    }

    // QTableWidget returns null for a cell that was never filled; such a cell reads here as empty
    // text.
    QString cell(QTableWidget* table, int row, int column) const {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    classroom::ClassroomSettings settings;
    ClassModel model;
    TeacherLink link;
    TeacherWindow window;
};

TEST_F(TeacherWindowTest, ListsPupilsAndGradesAsTheyArrive) {
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Дулма")});
    model.apply(kLoopback,
                {classroom::kScreenCode, QStringLiteral("Һалбаринууд::морфологи::Шалгалта")});
    model.apply(kLoopback, {classroom::kGradeCode, QStringLiteral("1/0/2/7/5/0:00:42/")});
    ASSERT_EQ(window.pupilTable()->rowCount(), 1);
    EXPECT_EQ(cell(window.pupilTable(), 0, 0), QStringLiteral("Дулма"));
    EXPECT_EQ(cell(window.pupilTable(), 0, 1), QStringLiteral("на связи"));
    EXPECT_EQ(cell(window.pupilTable(), 0, 2), QStringLiteral("Һалбаринууд::морфологи::Шалгалта"));
    EXPECT_EQ(cell(window.pupilTable(), 0, 3), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(window.gradeTable()->rowCount(), 1);
    EXPECT_EQ(cell(window.gradeTable(), 0, 1), QStringLiteral("Дулма"));
    // The sub-part comes from the grade's own third field, 2, and not from the screen, which names
    // another sub-part.
    EXPECT_EQ(cell(window.gradeTable(), 0, 3), QStringLiteral("лексикэ"));
    EXPECT_EQ(cell(window.gradeTable(), 0, 6), QStringLiteral("5"));
    EXPECT_EQ(cell(window.gradeTable(), 0, 7), QStringLiteral("0:00:42"));
    // The grid: the pupil, the exercise's grade and the average.
    ASSERT_EQ(window.gradeGrid()->rowCount(), 1);
    // One column for the pupil, one for the single exercise and one for the average.
    ASSERT_EQ(window.gradeGrid()->columnCount(), 3);
    EXPECT_EQ(cell(window.gradeGrid(), 0, 0), QStringLiteral("Дулма"));
    EXPECT_EQ(cell(window.gradeGrid(), 0, 1), QStringLiteral("5"));
    EXPECT_EQ(cell(window.gradeGrid(), 0, 2), QStringLiteral("5,0"));
    // An item without a colour has a default brush, so any difference means the mark was coloured.
    EXPECT_NE(window.gradeGrid()->item(0, 1)->background(), QBrush());
}

TEST_F(TeacherWindowTest, ColumnsShowTheirTextInFull) {
    // Shown first, so that the column widths are measured in a window that has been laid out.
    window.show();
    const QString screen = QStringLiteral("Һалбаринууд::синтаксис::Диктантнууд");
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Сэсэгма-Долгор")});
    model.apply(kLoopback, {classroom::kScreenCode, screen});
    model.apply(kLoopback, {classroom::kByeCode, QStringLiteral("bye")});
    QCoreApplication::processEvents();
    QTableWidget* table = window.pupilTable();
    EXPECT_EQ(cell(table, 0, 1), QStringLiteral("вышел"));
    // Login, state and screen; the address in the last column is not measured.
    for (int column = 0; column < 3; ++column) {
        const QString text = cell(table, 0, column);
        const int needed = table->fontMetrics().horizontalAdvance(text);
        // Strictly wider than the text, because a cell also needs room for its margins, and a
        // column of exactly the text's width would cut it short.
        EXPECT_GT(table->columnWidth(column), needed) << text.toStdString();
    }
}

TEST_F(TeacherWindowTest, AStatusMessageMovesNoButton) {
    window.show();
    QCoreApplication::processEvents();
    QList<QRect> before;
    // The same list serves before and after, so index i means the same button in both passes.
    const auto buttons = window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        before << button->geometry();
    window.sendToSelected();  // says that no pupil is selected
    window.announce();
    QCoreApplication::processEvents();
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->geometry(), before[i]) << buttons[i]->text().toStdString();
}

TEST_F(TeacherWindowTest, EndingTheLinkAsksFirst) {
    ASSERT_TRUE(link.start());
    classroom::ClassroomLink pupil(settings);
    ASSERT_TRUE(pupil.Start());
    ASSERT_TRUE(waitUntil([&] { return pupil.teacherConnected() && model.pupils().size() == 1; }));
    QStringList asked;
    // Replaces the dialog, which would block the test, and answers no while recording the
    // question.
    window.setConfirmation([&](const QString& question) {
        asked << question;
        return false;
    });
    window.endLink();
    // Gives a wrongly sent end of the link time to reach the pupil; without the pause the check
    // below could pass too early.
    testutil::settle(400);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(pupil.teacherConnected());

    // The same action with the answer yes must now end the link, which shows that the answer alone
    // made the difference.
    window.setConfirmation([](const QString&) { return true; });
    window.endLink();
    EXPECT_TRUE(waitUntil([&] { return !pupil.teacherConnected(); }));
}

TEST_F(TeacherWindowTest, SendsTheMessageToTheSelectedPupil) {
    ASSERT_TRUE(link.start());
    classroom::ClassroomLink pupil(settings);
    QStringList shown;
    // Connected before the pupil starts, so no message can slip by unseen.
    QObject::connect(&pupil, &classroom::ClassroomLink::teacherMessage,
                     [&](const QString& text) { shown << text; });
    ASSERT_TRUE(pupil.Start());
    ASSERT_TRUE(waitUntil([&] { return model.pupils().size() == 1; }));
    // sendToSelected() takes its receiver from the table's selection; with no row selected it only
    // writes to the status line.
    window.pupilTable()->selectRow(0);
    window.messageEdit()->setText(QStringLiteral("Һайн, Дулма!"));
    window.sendToSelected();
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0], QStringLiteral("Һайн, Дулма!"));
    // The field is emptied after sending, so a second click does not repeat the message.
    EXPECT_TRUE(window.messageEdit()->text().isEmpty());
}

TEST_F(TeacherWindowTest, SavesTheSessionAsCsv) {
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Дулма")});
    testutil::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/session.csv");
    // The path is given directly, so no file dialog opens.
    ASSERT_TRUE(window.saveCsv(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A look for the login is enough here, as the test concerns the window passing its own model
    // to the file.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Дулма")));
}

TEST_F(TeacherWindowTest, TheGridChangesOnlyTheCellsAGradeConcerns) {
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Дулма")});
    model.apply(kLoopback, {classroom::kGradeCode, QStringLiteral("1/0/2/7/5/0:00:42/")});
    QTableWidget* grid = window.gradeGrid();
    grid->item(0, 1)->setData(Qt::UserRole, 42);  // a mark on the cell as it is now
    model.apply(kOther, {classroom::kLoginCode, QStringLiteral("Баир")});
    model.apply(kOther, {classroom::kGradeCode, QStringLiteral("2/0/2/7/3/0:00:42/")});
    model.apply(kLoopback, {classroom::kGradeCode, QStringLiteral("2/0/2/7/4/0:00:42/")});
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->item(0, 1)->data(Qt::UserRole).toInt(), 42);
    const QStringList row0{cell(grid, 0, 0), cell(grid, 0, 1), cell(grid, 0, 2), cell(grid, 0, 3)};
    const QStringList row1{cell(grid, 1, 0), cell(grid, 1, 1), cell(grid, 1, 2), cell(grid, 1, 3)};
    EXPECT_EQ(row0, (QStringList{"Дулма", "5", "4", "4,5"}));
    EXPECT_EQ(row1, (QStringList{"Баир", "", "3", "3,0"}));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("лексикэ\nтема 7, упр. 2"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Средняя"));
}

TEST_F(TeacherWindowTest, TwoPupilsOnOneComputerKeepTheirOwnGrades) {
    model.pupilSeen(kLoopback);
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Дулма")});
    model.apply(kLoopback, {classroom::kGradeCode, QStringLiteral("1/0/1/1/5/0:00:42/")});
    model.apply(kLoopback, {classroom::kByeCode, QStringLiteral("bye")});
    model.pupilSeen(kLoopback);
    model.apply(kLoopback, {classroom::kLoginCode, QString()});
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Баир")});
    model.apply(kLoopback, {classroom::kGradeCode, QStringLiteral("1/0/1/1/2/0:00:50/")});
    QTableWidget* pupils = window.pupilTable();
    ASSERT_EQ(pupils->rowCount(), 2);
    EXPECT_EQ(cell(pupils, 0, 0) + "/" + cell(pupils, 0, 1), QStringLiteral("Дулма/вышел"));
    EXPECT_EQ(cell(pupils, 1, 0) + "/" + cell(pupils, 1, 1), QStringLiteral("Баир/на связи"));
    QTableWidget* grid = window.gradeGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0) + "=" + cell(grid, 0, 1), QStringLiteral("Дулма=5"));
    EXPECT_EQ(cell(grid, 1, 0) + "=" + cell(grid, 1, 1), QStringLiteral("Баир=2"));
    EXPECT_EQ(cell(window.gradeTable(), 0, 1), QStringLiteral("Дулма"));
    EXPECT_EQ(cell(window.gradeTable(), 1, 1), QStringLiteral("Баир"));
    EXPECT_EQ(window.summary()->text(), QStringLiteral("На связи: 1, вышли: 1"));
}

TEST_F(TeacherWindowTest, APupilWhoComesBackFindsTheirRowAndGrades) {
    const auto session = [&](const char* login, const char* grade) {
        model.pupilSeen(kLoopback);
        model.apply(kLoopback, {classroom::kLoginCode, QString()});
        model.apply(kLoopback, {classroom::kLoginCode, QString::fromUtf8(login)});
        model.apply(kLoopback, {classroom::kGradeCode, QString::fromUtf8(grade)});
    };
    session("Дулма", "1/0/1/1/5/0:00:42/");
    model.apply(kLoopback, {classroom::kByeCode, QStringLiteral("bye")});
    session("Баир", "1/0/1/1/3/0:00:42/");
    model.apply(kLoopback, {classroom::kByeCode, QStringLiteral("bye")});
    session("Дулма", "2/0/1/1/4/0:00:42/");
    QTableWidget* pupils = window.pupilTable();
    QTableWidget* grid = window.gradeGrid();
    ASSERT_EQ(pupils->rowCount(), 2);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(pupils, 0, 0) + "/" + cell(pupils, 0, 1), QStringLiteral("Дулма/на связи"));
    EXPECT_EQ(cell(pupils, 1, 0) + "/" + cell(pupils, 1, 1), QStringLiteral("Баир/вышел"));
    const QStringList row0{cell(grid, 0, 0), cell(grid, 0, 1), cell(grid, 0, 2), cell(grid, 0, 3)};
    const QStringList row1{cell(grid, 1, 0), cell(grid, 1, 1), cell(grid, 1, 2), cell(grid, 1, 3)};
    EXPECT_EQ(row0, (QStringList{"Дулма", "5", "4", "4,5"}));
    EXPECT_EQ(row1, (QStringList{"Баир", "3", "", "3,0"}));
    EXPECT_EQ(window.summary()->text(), QStringLiteral("На связи: 1, вышли: 1"));
}

TEST_F(TeacherWindowTest, TheStatusLineAndTheLinksTellWhatIsTrue) {
    EXPECT_EQ(window.summary()->text(), QStringLiteral("Ожидание учеников…"));
    model.apply(kLoopback, {classroom::kLoginCode, QStringLiteral("Дулма")});
    model.apply(kOther, {classroom::kLoginCode, QStringLiteral("Баир")});
    EXPECT_EQ(window.summary()->text(), QStringLiteral("На связи: 2"));
    window.setConfirmation([](const QString&) { return true; });
    window.endLink();
    EXPECT_EQ(cell(window.pupilTable(), 0, 1), QStringLiteral("связь завершена"));
    EXPECT_EQ(cell(window.pupilTable(), 1, 1), QStringLiteral("связь завершена"));
    EXPECT_EQ(window.summary()->text(), QStringLiteral("На связи: 0, связь завершена: 2"));
    // The console is announced again and one pupil answers.
    model.apply(kLoopback, {classroom::kHiCode, QStringLiteral("hi")});
    EXPECT_EQ(cell(window.pupilTable(), 0, 1), QStringLiteral("на связи"));
    EXPECT_EQ(window.summary()->text(), QStringLiteral("На связи: 1, связь завершена: 1"));
}

TEST_F(TeacherWindowTest, AMessageToAComputerThatDoesNotAnswerNeverHoldsTheWindow) {
    // Nothing listens on the pupil's port of this address.
    model.apply(kOther, {classroom::kLoginCode, QStringLiteral("Баир")});
    window.pupilTable()->selectRow(0);
    window.messageEdit()->setText(QStringLiteral("Һайн!"));
    window.sendToSelected();
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Сообщение отправляется…"));
    ASSERT_TRUE(waitUntil([&] {
        return window.statusBar()->currentMessage() ==
               QStringLiteral("Компьютер ученика Баир не отвечает.");
    }));
    EXPECT_EQ(cell(window.pupilTable(), 0, 1), QStringLiteral("не отвечает"));
    EXPECT_EQ(window.messageEdit()->text(), QStringLiteral("Һайн!"));  // kept to send again
}

TEST_F(TeacherWindowTest, AnUnreadableLoginIsShownEscapedAndCut) {
    window.show();
    QByteArray bytes(100, '\x01');
    bytes[0] = 'x';
    model.apply(kLoopback, {classroom::kLoginCode, QString::fromLatin1(bytes)});
    QCoreApplication::processEvents();
    const QString shown = cell(window.pupilTable(), 0, 0);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("x\\x01\\x01"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(shown.size(), 33);
    // The other columns stay in view.
    EXPECT_LT(window.pupilTable()->columnViewportPosition(1), window.pupilTable()->width());
}

TEST_F(TeacherWindowTest, RecordsRefusedInAFloodAreToldNotDroppedSilently) {
    ASSERT_TRUE(link.start());
    // Connections from one computer that never send: the first ones hold
    // every place that computer has.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < TeacherLink::kRecordsPerComputer + 6; ++i)
        flood.push_back(testutil::connectPeer(link.tcpPort(), kOther));
    ASSERT_TRUE(waitUntil([&] {
        return window.statusBar()->currentMessage() ==
               QStringLiteral("Слишком много записей сразу, не принято: 127.0.0.2: 6.");
    })) << window.statusBar()->currentMessage().toStdString();
    // Another computer's record still comes in meanwhile.
    auto pupil = testutil::sendBytes(link.tcpPort(),
                                     classroom::encodeRecord(classroom::kLoginCode, "Дулма"));
    ASSERT_TRUE(waitUntil([&] { return model.find(kLoopback) != nullptr; }));
    EXPECT_EQ(model.find(kLoopback)->login, QStringLiteral("Дулма"));
}

}  // namespace
}  // namespace tavolin::teacher
