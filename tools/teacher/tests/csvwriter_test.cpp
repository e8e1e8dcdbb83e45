#include "csvwriter.h"

#include <gtest/gtest.h>

#include <QFile>

#include "classmodel.h"
#include "support/testfiles.h"

namespace tavolin::teacher {
namespace {

const QHostAddress kPupilA(QStringLiteral("10.0.0.5"));
const QHostAddress kPupilB(QStringLiteral("10.0.0.6"));

// Checks the UTF-8 byte order mark, cuts off its three bytes and returns the rows without the
// empty piece that split leaves after the final CRLF.
QStringList lines(const QByteArray& csv) {
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    QStringList all = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(all.last().isEmpty());  // every row ends with CRLF
    all.removeLast();
    return all;
}

TEST(ClassCsv, OneRowPerGradeAndOneForAPupilWithout) {
    ClassModel model;
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 15, 30));
    model.apply(kPupilA, {classroom::kLoginCode, QStringLiteral("Дулма")});
    model.apply(kPupilA, {classroom::kScreenCode, QStringLiteral("Һалбаринууд::лексикэ")});
    model.apply(kPupilA, {classroom::kGradeCode, QStringLiteral("2/0/2/7/4/0:01:05/")}, at);
    model.apply(kPupilA, {classroom::kControlAverageCode, QStringLiteral("5")}, at);
    model.apply(kPupilB, {classroom::kLoginCode, QStringLiteral("Баир, 5 класс")});
    const QStringList rows = lines(classCsv(model));
    // The header, two grades of the first pupil and one row for the second, who has none.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Адрес,Логин,")));
    EXPECT_EQ(rows[1], QStringLiteral("10.0.0.5,Дулма,Һалбаринууд::лексикэ,2024-03-01 10:15:30,"
                                      "упражнение,лексикэ,7,2,4,0:01:05"));
    // An average belongs to no single item, so sub-part, topic, number and time are blank; the
    // comma in its kind forces the quotes.
    EXPECT_EQ(rows[2], QStringLiteral("10.0.0.5,Дулма,Һалбаринууд::лексикэ,2024-03-01 10:15:30,"
                                      "\"контрольная, средняя\",,,,5,"));
    EXPECT_EQ(rows[3], QStringLiteral("10.0.0.6,\"Баир, 5 класс\",,,,,,,,"));
}

TEST(ClassCsv, WritesTheFile) {
    ClassModel model;
    model.apply(kPupilA, {classroom::kLoginCode, QStringLiteral("Дулма")});
    testutil::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/class.csv");
    ASSERT_TRUE(writeClassCsv(model, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), classCsv(model));
}

// A link where the file should be (planted in a shared folder) is refused:
// nothing is written through it.
TEST(ClassCsv, ALinkWhereTheFileShouldBeIsRefusedAndItsTargetKept) {
    ClassModel model;
    model.apply(kPupilA, {classroom::kLoginCode, QStringLiteral("Дулма")});
    testutil::TempFolder folder;
    const QString target = folder.write(QStringLiteral("someone.txt"), "someone's");
    const QString path = folder.path() + QStringLiteral("/class.csv");
    ASSERT_TRUE(QFile::link(target, path));
    QString error;
    EXPECT_FALSE(writeClassCsv(model, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ссылка"))) << error.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "someone's");
}

TEST(ClassCsv, AnUnwritablePlaceSaysWhy) {
    ClassModel model;
    QString error;
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(writeClassCsv(model, QStringLiteral("/nonexistent-folder/x/class.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tavolin::teacher
