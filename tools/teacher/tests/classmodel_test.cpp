/*
 * Drives ClassModel directly with records and hellos, with no network, and compares the rows,
 * grades and link states it keeps; the parsing of grade texts and the display of logins are
 * checked on their own. Longer histories are written as lists of letters that play() turns into
 * calls, and describe() folds a row into one string, so a whole class can be compared at once.
 * Each test builds its own model, so their order does not matter.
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
    // The fields are number, kind, sub-part, topic, grade and elapsed time, each closed by a
    // slash. Here kind 1 is a control item, and the topic shows that a negative number is
    // accepted.
    const auto g = parseGradeText(QStringLiteral("3/1/2/-14/4/0:03:07/"));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->number, 3);
    EXPECT_EQ(g->kind, GradeEntry::Kind::ControlItem);
    EXPECT_EQ(g->subPart, 2);
    EXPECT_EQ(g->topic, -14);
    EXPECT_EQ(g->grade, 4);
    EXPECT_EQ(g->elapsed, QStringLiteral("0:03:07"));
    // The same form with kind 0, an ordinary exercise.
    EXPECT_EQ(parseGradeText(QStringLiteral("1/0/1/0/5/0:00:09/"))->kind,
              GradeEntry::Kind::Exercise);
}

TEST(ParseGradeText, RefusesWhatIsNotAGrade) {
    // Empty text, a word, a report that stops after the grade, and letters where the number and
    // the grade belong: each must give no value rather than a grade with zeros in it.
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
    // The same IPv4 address written in its IPv6-mapped form, as a dual-stack socket may report it,
    // has to find the same row.
    EXPECT_EQ(model.find(QHostAddress(QStringLiteral("::ffff:10.0.0.5")))->login,
              QStringLiteral("Дулма"));
}

TEST(ClassModel, AnEmptyLoginDoesNotForgetTheKnownOne) {
    ClassModel model;
    model.apply(kPupilA, record(classroom::kLoginCode, QStringLiteral("Дулма")));
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("1/0/1/5/5/0:00:40/")));
    // A program at the computer with nobody signed in: Дулма's row stays hers.
    model.apply(kPupilA, record(classroom::kLoginCode, QString()));
    // The empty login opens a second row, and find() now gives that one, while the first keeps its
    // login and grade and is marked as left.
    ASSERT_EQ(model.pupils().size(), 2);
    EXPECT_EQ(model.pupils()[0].login, QStringLiteral("Дулма"));
    EXPECT_EQ(model.pupils()[0].grades.size(), 1);
    EXPECT_EQ(model.pupils()[0].link, Pupil::Link::Left);
    EXPECT_TRUE(model.find(kPupilA)->login.isEmpty());
    // Again the same: still one row for the program nobody signed in to.
    model.apply(kPupilA, record(classroom::kLoginCode, QString()));
    EXPECT_EQ(model.pupils().size(), 2);
}

TEST(ClassModel, KeepsEveryGradeInOrder) {
    ClassModel model;
    QSignalSpy added(&model, &ClassModel::gradeAdded);
    // A fixed time is handed in so that the stamp on the grade can be compared exactly.
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 15));
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("1/0/1/5/5/0:00:40/")), at);
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("1/1/1/5/3/0:02:00/")), at);
    model.apply(kPupilA, record(classroom::kControlAverageCode, QStringLiteral("4")), at);
    // This text and the "x" below do not parse. They must neither be stored nor signalled, which
    // leaves 3 grades and 3 signals from five records.
    model.apply(kPupilA, record(classroom::kGradeCode, QStringLiteral("garbage")), at);
    model.apply(kPupilA, record(classroom::kControlAverageCode, QStringLiteral("x")), at);
    const auto& grades = model.find(kPupilA)->grades;
    ASSERT_EQ(grades.size(), 3);
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(grades[0].kind, GradeEntry::Kind::Exercise);
    EXPECT_EQ(grades[0].grade, 5);
    EXPECT_EQ(grades[0].at, at);
    EXPECT_EQ(grades[1].kind, GradeEntry::Kind::ControlItem);
    EXPECT_EQ(grades[2].kind, GradeEntry::Kind::ControlAverage);
    EXPECT_EQ(grades[2].grade, 4);
}

TEST(ClassModel, ByeMarksThePupilGoneAndTheNextProgramIsNotThem) {
    ClassModel model;
    model.apply(kPupilA, record(classroom::kLoginCode, QStringLiteral("Дулма")));
    model.apply(kPupilA, record(classroom::kByeCode, QStringLiteral("bye")));
    // Until something new is heard from the computer, find() still gives the pupil who left.
    EXPECT_FALSE(model.find(kPupilA)->present());
    // A hello after a bye is a new program with nobody signed in yet, so it gets a row of its own
    // and the old one stays gone.
    model.pupilSeen(kPupilA);
    ASSERT_EQ(model.pupils().size(), 2);
    EXPECT_FALSE(model.pupils()[0].present());
    EXPECT_TRUE(model.find(kPupilA)->present());
    EXPECT_TRUE(model.find(kPupilA)->login.isEmpty());
}

// What a computer of the class says, one step after another, and the rows
// the console keeps: "login:grade" for each row, its link after a slash.
struct Steps {
    const char* name;
    // Only L and G use the text beside the letter; for the others it is left empty.
    std::vector<std::pair<char, const char*>> steps;  // H hello, L login, G grade, B bye, I hi
    std::vector<const char*> rows;
    const char* current;  // the login of the pupil at the computer now
};

// Gives for example "Дулма:5,4/linked", with the grades in the order they came; a row without a
// login begins with the colon.
QString describe(const Pupil& pupil) {
    QStringList grades;
    for (const GradeEntry& g : pupil.grades)
        grades << QString::number(g.grade);
    // Listed in the order of the values of Pupil::Link, which serve as the index; a new value
    // needs its word here.
    static const char* links[] = {"linked", "noanswer", "ended", "left"};
    return pupil.login + QLatin1Char(':') + grades.join(QLatin1Char(',')) + QLatin1Char('/') +
           QLatin1String(links[static_cast<int>(pupil.link)]);
}

// Applies the steps in order at one address. A letter without a case is passed over silently, so a
// mistyped one shows only as a wrong row.
void play(ClassModel& model, const QHostAddress& address,
          const std::vector<std::pair<char, const char*>>& steps) {
    for (const auto& [kind, text] : steps) {
        const QString value = QString::fromUtf8(text);
        switch (kind) {
            case 'H':
                model.pupilSeen(address);
                break;
            case 'L':
                model.apply(address, record(classroom::kLoginCode, value));
                break;
            case 'G':
                // The value fills both places, so "5" becomes 1/0/1/5/5/0:00:10/: topic 5 with
                // grade 5. Different grades in a script thus belong to different topics.
                model.apply(address, record(classroom::kGradeCode,
                                            QStringLiteral("1/0/1/%1/%1/0:00:10/").arg(value)));
                break;
            case 'B':
                model.apply(address, record(classroom::kByeCode, QStringLiteral("bye")));
                break;
            case 'I':
                model.apply(address, record(classroom::kHiCode, QStringLiteral("hi")));
                break;
        }
    }
}

TEST(ClassModel, APupilIsTheLoginSignedInAtTheComputer) {
    // All of these happen at one computer. A different login closes the row before it as left and
    // opens another, while a login seen there earlier gets its old row back. That match ignores
    // case: "дулма" continues the row of "Дулма", which keeps its first spelling.
    const std::vector<Steps> cases = {
        {"one after the other, each program ended",
         {{'H', ""},
          {'L', ""},
          {'L', "Дулма"},
          {'G', "5"},
          {'B', ""},
          {'H', ""},
          {'L', ""},
          {'L', "Баир"},
          {'G', "3"}},
         {"Дулма:5/left", "Баир:3/linked"},
         "Баир"},
        {"a second sign-in in the same program",
         {{'L', "Дулма"}, {'G', "5"}, {'L', "Баир"}, {'G', "2"}},
         {"Дулма:5/left", "Баир:2/linked"},
         "Баир"},
        {"a pupil who comes back gets their row again",
         {{'H', ""},
          {'L', "Дулма"},
          {'G', "5"},
          {'B', ""},
          {'H', ""},
          {'L', "Баир"},
          {'G', "3"},
          {'B', ""},
          {'H', ""},
          {'L', ""},
          {'L', "дулма"},
          {'G', "4"}},
         {"Дулма:5,4/linked", "Баир:3/left"},
         "Дулма"},
        {"grades before anybody signed in stay with nobody",
         {{'H', ""}, {'G', "4"}, {'L', "Дулма"}, {'G', "5"}},
         {":4/left", "Дулма:5/linked"},
         "Дулма"},
        {"the console started late: hi, then the login",
         {{'I', ""}, {'L', "Дулма"}, {'G', "5"}},
         {"Дулма:5/linked"},
         "Дулма"},
        {"a hello after a crash without bye",
         {{'L', "Дулма"}, {'G', "5"}, {'H', ""}, {'I', ""}, {'L', ""}},
         {"Дулма:5/left", ":/linked"},
         ""},
        {"the same pupil announced again",
         {{'L', "Дулма"}, {'I', ""}, {'L', "Дулма"}, {'G', "5"}, {'L', "Дулма"}},
         {"Дулма:5/linked"},
         "Дулма"},
    };
    for (const Steps& c : cases) {
        ClassModel model;
        play(model, kPupilA, c.steps);
        QStringList rows;
        for (const Pupil& pupil : model.pupils())
            rows << describe(pupil);
        QStringList expected;
        for (const char* row : c.rows)
            expected << QString::fromUtf8(row);
        EXPECT_EQ(rows, expected) << c.name;
        // A missing pupil ends the whole test here, before the pointer is used below.
        ASSERT_NE(model.find(kPupilA), nullptr) << c.name;
        // Case is ignored in this check only; the rows compared above must match to the letter.
        EXPECT_EQ(model.find(kPupilA)->login.toLower(), QString::fromUtf8(c.current).toLower())
            << c.name;
    }
}

// A row is found by computer and login together, so grades earned at one computer do not mix with
// those at another. The addresses come in the order of the rows.
TEST(ClassModel, TheSameLoginAtTwoComputersIsTwoRows) {
    ClassModel model;
    play(model, kPupilA, {{'L', "Дулма"}, {'G', "5"}});
    play(model, kPupilB, {{'L', "Дулма"}, {'G', "3"}});
    ASSERT_EQ(model.pupils().size(), 2);
    EXPECT_EQ(model.find(kPupilA)->grades[0].grade, 5);
    EXPECT_EQ(model.find(kPupilB)->grades[0].grade, 3);
    EXPECT_EQ(model.addresses(), (QList<QHostAddress>{kPupilA, kPupilB}));
}

TEST(ClassModel, TheEndOfTheLinkAndAComputerThatDoesNotAnswerAreShown) {
    ClassModel model;
    play(model, kPupilA, {{'L', "Дулма"}});
    play(model, kPupilB, {{'L', "Баир"}, {'B', ""}});
    model.noAnswer(kPupilA);
    EXPECT_EQ(model.find(kPupilA)->link, Pupil::Link::NoAnswer);
    // One pupil does not answer and the other has left; neither counts as linked.
    EXPECT_EQ(model.linkedCount(), 0);
    // Any grade is proof that the computer is back, with no new login needed.
    play(model, kPupilA, {{'G', "4"}});  // it answers again
    EXPECT_EQ(model.linkedCount(), 1);
    model.linkEnded();
    EXPECT_EQ(model.find(kPupilA)->link, Pupil::Link::Ended);
    EXPECT_EQ(model.find(kPupilB)->link, Pupil::Link::Left);  // gone before
    // A failed delivery can be reported after the link was ended, for instance that of the
    // farewell record itself. It must not turn "ended" into "no answer".
    model.noAnswer(kPupilA);
    EXPECT_EQ(model.find(kPupilA)->link, Pupil::Link::Ended);
    // The teacher announces the console again and the pupil answers.
    play(model, kPupilA, {{'I', ""}, {'L', "Дулма"}});
    EXPECT_EQ(model.find(kPupilA)->link, Pupil::Link::Linked);
    // The second pupil left before the end and has said nothing since, so the list leaves that
    // address out.
    EXPECT_EQ(model.addresses(), QList<QHostAddress>{kPupilA});
}

TEST(ShownText, EscapesWhatIsNoReadableLetterAndCuts) {
    const QString longLogin(60, QChar(0x04AF));  // ү
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("Дулма-Һэсэг 2"), QStringLiteral("Дулма-Һэсэг 2")},
        {QStringLiteral("a") + QChar(1) + QStringLiteral("b\tc"), QStringLiteral("a\\x01b\\x09c")},
        {QString(QChar(0)) + QChar(0x1F) + QChar(0xFFFD) + QChar(0x200E),
         QStringLiteral("\\x00\\x1F\\uFFFD\\u200E")},
        {longLogin, longLogin.left(32) + QChar(0x2026)},
        {QString(40, QChar(7)), QStringLiteral("\\x07").repeated(8) + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownLogin(c.text), c.shown) << c.text.toStdString();
    EXPECT_EQ(shownLogin(QString()), QStringLiteral("(не вошёл)"));
}

}  // namespace
}  // namespace tavolin::teacher
