/*
 * Checks how grade texts are parsed and how ClassModel turns a stream of records into pupils with
 * a login, a screen, grades and a presence flag. Records go straight into apply(), with no
 * network, and the address passed with each one decides which pupil it changes. The model's state
 * is then read back through find() and pupils(), and new grades are also counted through the
 * gradeAdded signal.
 */
#include "classmodel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tavolin::teacher {
namespace {

const QHostAddress kPupilA(QStringLiteral("10.0.0.5"));
const QHostAddress kPupilB(QStringLiteral("10.0.0.6"));

classroom::Record record(quint8 code, const QString& text) {
    return classroom::Record{code, text};
}

TEST(ParseGradeText, ReadsTheFieldsOfACodeThreeReport) {
    // The second field picks the kind, 1 for a control item and 0 for an exercise, and the topic
    // may be negative.
    const auto g = parseGradeText(QStringLiteral("3/1/2/-14/4/0:03:07/"));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->number, 3);
    EXPECT_EQ(g->kind, GradeEntry::Kind::ControlItem);
    EXPECT_EQ(g->subPart, 2);
    EXPECT_EQ(g->topic, -14);
    EXPECT_EQ(g->grade, 4);
    EXPECT_EQ(g->elapsed, QStringLiteral("0:03:07"));
    EXPECT_EQ(parseGradeText(QStringLiteral("1/0/1/0/5/0:00:09/"))->kind,
              GradeEntry::Kind::Exercise);
}

TEST(ParseGradeText, RefusesWhatIsNotAGrade) {
    // The third text stops before the elapsed time; the last two have a letter where a number
    // belongs. Each gives an empty optional, not a half-filled entry.
    for (const char* text : {"", "hi", "1/0/1/0/5", "a/0/1/0/5/0:00:01/", "1/0/1/0/x/0:00:01/"}) {
        EXPECT_FALSE(parseGradeText(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(ClassModel, FollowsEachPupilByAddress) {
    ClassModel model;
    model.apply(kPupilA, record(classroom::kLoginCode, QStringLiteral("Дулма")));
    model.apply(kPupilB, record(classroom::kLoginCode, QStringLiteral("Баир")));
    model.apply(kPupilA, record(classroom::kScreenCode, QStringLiteral("Амар Сайн")));
    ASSERT_EQ(model.pupils().size(), 2);
    EXPECT_EQ(model.find(kPupilA)->login, QStringLiteral("Дулма"));
    EXPECT_EQ(model.find(kPupilA)->screen, QStringLiteral("Амар Сайн"));
    EXPECT_EQ(model.find(kPupilB)->login, QStringLiteral("Баир"));
    EXPECT_TRUE(model.find(kPupilB)->screen.isEmpty());
    // The IPv4-mapped IPv6 form, which a dual-stack socket reports for an IPv4 peer, must lead to
    // the same pupil and not to a second one.
    EXPECT_EQ(model.find(QHostAddress(QStringLiteral("::ffff:10.0.0.5")))->login,
              QStringLiteral("Дулма"));
}

TEST(ClassModel, AnEmptyLoginDoesNotForgetTheKnownOne) {
    ClassModel model;
    model.apply(kPupilA, record(classroom::kLoginCode, QStringLiteral("Дулма")));
    model.apply(kPupilA, record(classroom::kLoginCode, QString()));
    EXPECT_EQ(model.find(kPupilA)->login, QStringLiteral("Дулма"));
}

TEST(ClassModel, KeepsEveryGradeInOrder) {
    ClassModel model;
    QSignalSpy added(&model, &ClassModel::gradeAdded);
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 15));
    // The time is passed in, so the stored one can be compared exactly.
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("1/0/1/5/5/0:00:40/")), at);
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("1/1/1/5/3/0:02:00/")), at);
    model.apply(kPupilA, record(classroom::kControlAverageCode, QStringLiteral("4")), at);
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("garbage")), at);
    model.apply(kPupilA, record(classroom::kControlAverageCode, QStringLiteral("x")), at);
    const auto& grades = model.find(kPupilA)->grades;
    // Five reports leave three entries: the two unreadable ones add no grade and emit no signal.
    ASSERT_EQ(grades.size(), 3);
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(grades[0].kind, GradeEntry::Kind::Exercise);
    EXPECT_EQ(grades[0].grade, 5);
    EXPECT_EQ(grades[0].at, at);
    EXPECT_EQ(grades[1].kind, GradeEntry::Kind::ControlItem);
    EXPECT_EQ(grades[2].kind, GradeEntry::Kind::ControlAverage);
    EXPECT_EQ(grades[2].grade, 4);
}

TEST(ClassModel, ByeMarksThePupilGoneAndHelloBringsItBack) {
    ClassModel model;
    model.apply(kPupilA, record(classroom::kLoginCode, QStringLiteral("Дулма")));
    model.apply(kPupilA, record(classroom::kByeCode, QStringLiteral("bye")));
    // A bye clears the flag but keeps the entry, so the login and grades outlive the pupil's
    // program.
    EXPECT_FALSE(model.find(kPupilA)->present);
    model.pupilSeen(kPupilA);
    EXPECT_TRUE(model.find(kPupilA)->present);
    // The return reuses the old entry; a new one would split the pupil's grades over two rows.
    EXPECT_EQ(model.pupils().size(), 1);
}

}  // namespace
}  // namespace tavolin::teacher
