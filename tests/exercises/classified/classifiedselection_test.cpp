/*
 * Checks how fragments that a pupil sorted into categories are parsed and graded, on plain values
 * without widgets. The captions come from one text and the key entries from another; grade()
 * matches each selection by fragment, occurrence and category, and returns the grade with a pupil
 * text and a key text. The functions are static, so the tests share no state and need no order.
 */
#include "exercises/classified/classifiedselection.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// As the store holds it: categories by letter, "fragment*n" entries.
const QString kKey = QStringLiteral("#а\r\n&Аха*1\r\n&ном*2\r\n#б\r\n&гэр*1\r\n&ном*1\r\n");

// Category 0 means that the selection was given none.
ClassifiedWord word(const QString& text, int occurrence, int category) {
    return ClassifiedWord{WordInf{text, 0, occurrence}, category};
}

// `categories` is how many categories exist, `wrong` the struck-out fragments, and `missing` the
// added lines with their indent of three spaces.
struct GradeCase {
    const char* name;
    QList<ClassifiedWord> selections;
    int categories;
    int grade;
    QString pupil;
    QList<QString> wrong;
    QList<QString> missing;
};

}  // namespace

TEST(ClassifiedSelection, CaptionsAreTheHashLinesOfVars) {
    EXPECT_EQ(
        ClassifiedSelection::categories(QStringLiteral("#Нэрэ үгэ\r\nтайлбари\r\n#Үйлэ үгэ\r\n")),
        QStringList({"Нэрэ үгэ", "Үйлэ үгэ"}));
}

TEST(ClassifiedSelection, KeyEntriesTakeTheCategoryOfTheirLetter) {
    // Entries before the first letter, or under a letter that is no category such as "ё", get 0.
    // Text before the "&" is dropped, so "х&аха*1" gives "аха*1".
    const QList<ClassifiedKey> entries = ClassifiedSelection::keyEntries(
        QStringLiteral("&безкатегории*1\r\n#в\r\n&морин*1\r\n#а\r\nх&аха*1\r\n#ё\r\n&дүү*1"));
    EXPECT_EQ(entries, (QList<ClassifiedKey>{
                           {"безкатегории*1", 0}, {"морин*1", 3}, {"аха*1", 1}, {"дүү*1", 0}}));
    EXPECT_EQ(ClassifiedSelection::categoryLetter(1), QChar(u'а'));
    EXPECT_EQ(ClassifiedSelection::categoryLetter(3), QChar(u'в'));
}

TEST(ClassifiedSelection, GradesCategoryByCategory) {
    // Letter case does not matter: "НОМ" meets "ном*1" and is listed as the pupil has it. In the
    // occurrence case both words are in the wrong category, so each is struck out there and
    // missing from the other.
    const QList<GradeCase> cases = {
        {"all right, any order",
         {word("гэр", 1, 2), word("Аха", 1, 1), word("НОМ", 1, 2), word("ном", 2, 1)},
         2,
         5,
         "а:\n   Аха\n   ном\nб:\n   гэр\n   НОМ",
         {},
         {}},
        {"wrong category: struck out, the entry shown under its own",
         {word("Аха", 1, 1), word("ном", 2, 1), word("гэр", 1, 1), word("ном", 1, 2)},
         2,
         2,
         "а:\n   Аха\n   ном\n   гэр\nб:\n   ном\n   гэр",
         {"гэр"},
         {"   гэр"}},
        {"a selection without a category is not listed; its entry is missing",
         {word("Аха", 1, 1), word("ном", 2, 1), word("гэр", 1, 0), word("ном", 1, 2)},
         2,
         2,
         "а:\n   Аха\n   ном\nб:\n   ном\n   гэр",
         {},
         {"   гэр"}},
        {"occurrences of one fragment are told apart",
         {word("Аха", 1, 1), word("ном", 1, 1), word("гэр", 1, 2), word("ном", 2, 2)},
         2,
         2,
         "а:\n   Аха\n   ном\n   ном\nб:\n   гэр\n   ном\n   ном",
         {"ном", "ном"},
         {"   ном", "   ном"}},
        {"nothing selected",
         {},
         2,
         2,
         "а:\n   Аха\n   ном\nб:\n   гэр\n   ном",
         {},
         {"   Аха", "   ном", "   гэр", "   ном"}},
        {"entries of a category without a button are not reported",
         {word("Аха", 1, 1), word("ном", 2, 1)},
         1,
         5,
         "а:\n   Аха\n   ном",
         {},
         {}},
    };
    for (const GradeCase& c : cases) {
        // Names the case in a failure message, as all cases share the checks below.
        SCOPED_TRACE(c.name);
        const auto result = ClassifiedSelection::grade(c.selections, c.categories, kKey);
        EXPECT_EQ(result.grade, c.grade);
        EXPECT_EQ(result.pupil.plainText(), c.pupil);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), c.wrong);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing), c.missing);
    }
}

TEST(ClassifiedSelection, WithoutCategoriesAKeyIsNotMet) {
    // With no categories at all, a key that has entries still gives 2; only an empty key gives 5.
    EXPECT_EQ(ClassifiedSelection::grade({word("Аха", 1, 0)}, 0, kKey).grade, 2);
    EXPECT_EQ(ClassifiedSelection::grade({}, 0, QString()).grade, 5);
}

TEST(ClassifiedSelection, TheKeyPaneListsWhatWasFoundThenWhatWasMissed) {
    const auto result = ClassifiedSelection::grade({word("ном", 1, 2), word("Аха", 1, 2)}, 2, kKey);
    // "ном" was found and comes first, indented by four spaces, although the key has "гэр" before
    // it. "Аха" was put under б, so it counts as missed under а.
    EXPECT_EQ(result.key.plainText(), "а:\n   Аха\n   ном\nб:\n    ном\n   гэр");
}
