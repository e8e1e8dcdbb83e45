/*
 * Checks the two text formats that keep a pupil's progress. Grades are grouped by topic, as in
 * "t5^/1;4/12;5^" for exercises 1 and 12 of topic 5, and finished dictations are numbers that each
 * end in a semicolon. The writing functions take the old field and return the new one, so the
 * caller has to carry the returned string on. Reading skips damaged pieces and keeps the order of
 * the field.
 */
#include "exercises/resultfield.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(ResultFieldStore, UpdatesTable) {
    struct Case {
        const char* name;
        const char* field;
        int topic;
        int exercise;
        int grade;
        const char* after;
    };
    // Numbers must match as a whole: topic 1 is not found in "t11^" and exercise 2 is not found in
    // "/12;". A grade has one digit, so 12 leaves the field as it was. In a field that was cut
    // short the broken entry stays, and the new one is added behind it and closed with ^.
    const Case cases[] = {
        {"first result", "", 5, 1, 4, "t5^/1;4^"},
        {"new topic at the end", "t5^/1;4^", 7, 1, 3, "t5^/1;4^t7^/1;3^"},
        {"new entry in its topic", "t5^/1;4^t7^/1;3^", 5, 12, 5, "t5^/1;4/12;5^t7^/1;3^"},
        {"replace one entry", "t5^/1;4/12;5^t7^/1;3^", 5, 1, 2, "t5^/1;2/12;5^t7^/1;3^"},
        {"entry 2 is not entry 12", "t5^/12;5^", 5, 2, 3, "t5^/12;5/2;3^"},
        {"topic 1 is not topic 11", "t11^/1;5^", 1, 1, 4, "t11^/1;5^t1^/1;4^"},
        {"entry in another topic untouched", "t1^/2;5^t2^/1;4^", 2, 2, 3, "t1^/2;5^t2^/1;4/2;3^"},
        {"negative topic", "t0^/1;5^", -1, 1, 5, "t0^/1;5^t-1^/1;5^"},
        {"same grade again", "t3^/1;5^", 3, 1, 5, "t3^/1;5^"},
        {"error grade of a broken record", "", 4, 2, 0, "t4^/2;0^"},
        {"record cut short gets closed", "t5^/1;4/2;", 5, 3, 5, "t5^/1;4/2;/3;5^"},
        {"grade without a digit", "t5^/1;4^", 5, 1, 12, "t5^/1;4^"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultField::store(QString::fromLatin1(c.field), c.topic, c.exercise, c.grade),
                  QString::fromLatin1(c.after))
            << c.name;
    }
}

TEST(ResultFieldStore, AFieldPast255CharactersKeepsEveryEntry) {
    QString field;
    QList<StoredGrade> expected;
    for (int topic = 0; topic < 30; ++topic) {
        for (int exercise = 1; exercise <= 4; ++exercise) {
            // Spreads the grades over 2 to 5. For topic 29 this gives 4, 5, 2 and 3, the ending
            // checked at the bottom.
            const int grade = 2 + (topic + exercise) % 4;
            field = ResultField::store(field, topic, exercise, grade);
            expected.append({topic, exercise, grade});
        }
    }
    // Makes sure the field really is past that length. 120 entries of at least four characters
    // each come to 480 or more.
    ASSERT_GT(field.size(), 255);
    EXPECT_EQ(ResultField::read(field), expected);
    // Changing an early entry of a long field still keeps all the others.
    field = ResultField::store(field, 0, 1, 5);
    expected[0].grade = 5;
    EXPECT_EQ(ResultField::read(field), expected);
    EXPECT_TRUE(field.endsWith(QStringLiteral("t29^/1;4/2;5/3;2/4;3^")));
}

TEST(ResultFieldRead, ReadsEntriesInFieldOrder) {
    const QList<StoredGrade> grades =
        ResultField::read(QStringLiteral("t5^/1;4/2;5^t7^/1;3^t-1^/10;2^"));
    const QList<StoredGrade> expected = {{5, 1, 4}, {5, 2, 5}, {7, 1, 3}, {-1, 10, 2}};
    EXPECT_EQ(grades, expected);
}

TEST(ResultFieldRead, SkipsDamagedPiecesAndReadsACutRecord) {
    struct Case {
        const char* field;
        QList<StoredGrade> grades;
    };
    // An entry with a letter for its number or without a grade is dropped by itself, and the
    // entries before it survive. A topic without a valid number loses its entries, but reading
    // picks up again at the next topic.
    const Case cases[] = {
        {"", {}},
        {"t5^^", {}},
        {"t5^/1;4/x;5/3;^", {{5, 1, 4}}},
        {"garbage t2^/1;3^", {{2, 1, 3}}},
        {"t5^/1;4/2;", {{5, 1, 4}}},  // cut short: the entry without its grade is lost anyway
        {"tx^/1;4^t3^/2;5^", {{3, 2, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultField::read(QString::fromLatin1(c.field)), c.grades) << c.field;
}

TEST(ResultFieldTopics, MatchExactlyThatTopic) {
    // Topic 1 must not be found in 11 or in -1.
    const QString field = QStringLiteral("t11^/1;5^t-1^/1;3^");
    EXPECT_TRUE(ResultField::hasTopic(field, 11));
    EXPECT_TRUE(ResultField::hasTopic(field, -1));
    EXPECT_FALSE(ResultField::hasTopic(field, 1));
    EXPECT_FALSE(ResultField::hasTopic(QString(), 0));
}

TEST(DictationField, EachNumberOnceInOrderOfCompletion) {
    struct Case {
        const char* field;
        int number;
        const char* after;
    };
    // A number that is already there keeps its place and is not added again. An open last number
    // is closed even then, so "3;1" with 1 becomes "3;1;".
    const Case cases[] = {
        {"", 3, "3;"},         {"3;", 1, "3;1;"},
        {"3;1;", 5, "3;1;5;"}, {"3;1;5;", 1, "3;1;5;"},  // already there
        {"11;", 1, "11;1;"},                             // 1 is not 11
        {"3;1", 4, "3;1;4;"},  // a last number without its ";" is closed first
        {"3;1", 1, "3;1;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictationField::add(QString::fromLatin1(c.field), c.number),
                  QString::fromLatin1(c.after))
            << c.field << " + " << c.number;
}

TEST(DictationField, ReadsTheNumbersEndedBySemicolons) {
    EXPECT_EQ(DictationField::read(QStringLiteral("3;1;5;")), (QList<int>{3, 1, 5}));
    // The x is skipped, and the 7 is left out because no semicolon ends it.
    EXPECT_EQ(DictationField::read(QStringLiteral("3;x;12;7")), (QList<int>{3, 12}));
    EXPECT_TRUE(DictationField::read(QString()).isEmpty());
}
