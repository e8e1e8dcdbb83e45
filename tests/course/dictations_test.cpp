// The dictations tab on a main window with small stores: the list, playing,
// checking and storing a dictation, and refusing what the writing area
// cannot hold.

#include "course/dictations.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "course/dictationinput.h"
#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "platform/textcodec.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

namespace tavolin {
namespace {

// Checks the dictations tab from its text helpers up to the whole tab on a main window. Captions,
// recording names and the register field are tried first as plain functions on tables of cases.
// For the tab, SetUp() fills a temporary folder with a list file and small SQLite stores through
// exec(), and connects the form's edit and tables to them. A test then builds a Dictations, calls
// Play(), in some cases Check() and BackToList(), and looks at the widgets, the counters and the
// register row read back from disk.
void exec(const QString& file, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dictanttest");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        db.close();
    }
    // The inner block has ended, so no QSqlDatabase or QSqlQuery still uses the connection, which
    // removeDatabase() requires. The name is then free for the next call.
    QSqlDatabase::removeDatabase("dictanttest");
}

// Opens the store with a dataset of its own, so the value comes from the file and not from the
// form's usrtable. A failure gives a text that no expected field equals, where an empty string
// could pass for an empty field.
QString readField(const QString& store, const QString& login, const QString& field) {
    TableDataset usr;
    if (!usr.open(store, "usr1") || !usr.setFilter("login", login)) return "<unreadable>";
    return usr.asString(field);
}

// ---- The list and the recordings ------------------------------------------------

struct CaptionCase {
    // A line of the list file, such as "1_05" or "1_07. Һара". The part up to the underscore and
    // the leading zero are dropped: the first becomes "Диктант 5" and the second, which has a
    // title, "7. Һара".
    const char* line;
    const char* caption;
};

class DictationCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(DictationCaptionTest, ListLinesBecomeCaptions) {
    EXPECT_EQ(dictationListCaption(QString::fromUtf8(GetParam().line)),
              QString::fromUtf8(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DictationCaptionTest,
    ::testing::Values(CaptionCase{"1_05", "Диктант 5"}, CaptionCase{"3_10", "Диктант 10"},
                      CaptionCase{"2_01\r", "Диктант 1"}, CaptionCase{"1_07. Һара", "7. Һара"},
                      CaptionCase{"4_12. Манай нютаг", "12. Манай нютаг"}, CaptionCase{"", ""}));

struct SoundCase {
    int subPart;
    const char* caption;
    // The row in the list, counted from 0. The number in the caption decides: "Диктант 12" at row
    // 3 plays 2_12.mp3, not 2_04.mp3.
    int index;
    const char* file;
};

class DictationSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(DictationSoundTest, ItemsPlayTheirNumberedRecording) {
    const SoundCase c = GetParam();
    EXPECT_EQ(dictationSoundFile(c.subPart, QString::fromUtf8(c.caption), c.index),
              QString::fromUtf8(c.file));
}

INSTANTIATE_TEST_SUITE_P(Items, DictationSoundTest,
                         ::testing::Values(SoundCase{1, "Диктант 5", 0, "./sound/dict/1_05.mp3"},
                                           SoundCase{2, "Диктант 12", 3, "./sound/dict/2_12.mp3"},
                                           SoundCase{3, "7. Һара", 6, "./sound/dict/3_07.mp3"},
                                           SoundCase{4, "10. Манай нютаг", 9,
                                                     "./sound/dict/4_10.mp3"}));

// ---- The register's d field ---------------------------------------------------------

struct WrittenCase {
    // Dictation numbers, each closed by ";". Whole numbers are compared: "12;" contains the
    // characters "2;" but not dictation 2, so adding 2 gives "12;2;".
    const char* before;
    int sound;
    const char* after;
};

class WrittenDictationTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenDictationTest, ANumberIsAddedOnce) {
    const WrittenCase c = GetParam();
    EXPECT_EQ(addWrittenDictation(QString::fromLatin1(c.before), c.sound),
              QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(Fields, WrittenDictationTest,
                         ::testing::Values(WrittenCase{"", 2, "2;"}, WrittenCase{"12;", 2, "12;2;"},
                                           WrittenCase{"12;", 12, "12;"},
                                           WrittenCase{"2;", 12, "2;12;"},
                                           WrittenCase{"1;21;", 2, "1;21;2;"},
                                           WrittenCase{"1;2;3;", 2, "1;2;3;"}));

// ---- The tab on a main window -------------------------------------------------------------

class DictantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stores are opened by relative paths such as "./data/usr", so the content root has to
        // point at the temporary folder before the first open.
        ContentPaths::setCurrent(folder.path());
        // Written in the program's own text encoding with CRLF line ends, so reading the list has
        // to decode it and drop the "\r".
        folder.write("sound/dict/1.txt",
                     *text::encode("1_01. Манай нютаг\r\n1_02\r\n1_03. Һүни\r\n1_04\r\n"));
        // Row index i of sub-part 1 is the record with sound i + 1. Sounds 1 and 2 can be played,
        // sound 3 has one gap too many, and sound 4 lists kMaxSentences + 1 sentences in answer2.
        // The single record of theme 2 shares sound 1 with theme 1, so a lookup by sound alone
        // would be ambiguous.
        exec(folder.write("data/dict"),
             {"CREATE TABLE dict (theme INTEGER, sound INTEGER, type INTEGER, task TEXT, "
              "star TEXT, answer TEXT, answer2 TEXT, length INTEGER)",
              // Stored out of order: the list follows `sound`.
              "INSERT INTO dict VALUES (1, 2, 8, 'Үгүүлэлнүүдые тэмдэглэгты.', "
              "'1. Баяр наашаа ерэ. 2. Бидэ гэртээ ябабабди. 3. Эжы би ерээб.', "
              "'1. Баяр, наашаа ерэ. 2. Бидэ гэртээ ябабабди. 3. Эжы, би ерээб.', '1,3.', 12)",
              "INSERT INTO dict VALUES (1, 1, 3, 'Үсэгүүдые бэшэгты.', "
              "'Манай нютаг *айхан. *дэр бүри.', 'Манай нютаг һайхан. Үдэр бүри.', '', 5)",
              "INSERT INTO dict VALUES (1, 3, 3, 'Олон', '" +
                  QString(Dictations::kMaxGaps + 1, QLatin1Char('*')) + "', 'а', '', 1)",
              "INSERT INTO dict VALUES (1, 4, 8, 'Олон', '1. Аа.', '1. Аа.', '" +
                  QStringLiteral("1,").repeated(Dictations::kMaxSentences) + "21.', 1)",
              "INSERT INTO dict VALUES (2, 1, 1, 'Нөгөө', '', 'Бидэ.', '', 1)"});
        // The table ADOTable1 must show again once the tab is gone.
        exec(folder.write("data/ex"), {"CREATE TABLE ex1 (Num INTEGER, theme INTEGER)"});
        // "other" comes before "bair", so a write that ignored the login would land in the wrong
        // row and be noticed.
        exec(folder.write("data/usr"), {"CREATE TABLE usr1 (login TEXT, d1 TEXT, d2 TEXT)",
                                        "INSERT INTO usr1 VALUES ('other', '1;', '')",
                                        "INSERT INTO usr1 VALUES ('bair', '12;', '')"});

        // The canvas is the parent and owns the edit, so the fixture does not delete it.
        form.RichEdit1 = new QTextEdit(form.canvas());
        form.RichEdit1->hide();
        form.ADOTable1 = std::make_unique<TableDataset>();
        form.usrtable = std::make_unique<TableDataset>();
        ASSERT_TRUE(form.usrtable->open("./data/usr", "usr1"));
        // Puts usrtable on the row of the signed-in pupil; the stored dictation is expected there.
        ASSERT_TRUE(form.usrtable->setFilter("login", "bair"));
        globals().signedIn = true;
    }

    // globals() outlives the fixture, so a flag left set would reach the tests that run later.
    void TearDown() override { globals().signedIn = false; }

    QString d1() const { return readField(folder.path() + "/data/usr", "bair", "d1"); }

    void markSentenceOf(Dictations& tab, const QString& word) {
        QTextEdit* edit = form.RichEdit1;
        const int at = static_cast<int>(edit->toPlainText().indexOf(word));
        // indexOf() gives -1 for a missing word, which would otherwise select characters 0 to 1
        // and mark the wrong sentence.
        ASSERT_GE(at, 0);
        QTextCursor cursor(edit->document());
        cursor.setPosition(at + 1);
        cursor.setPosition(at + 2, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        // Calls the marking step directly on the selection; no mouse event is needed here.
        tab.input().markSentence();
    }

    // Declared before form and so destroyed after it, since the form's tables are open on files in
    // this folder.
    testutil::TempFolder folder;
    MainWindow form;
};

TEST_F(DictantTest, TheListFileGivesTheCaptions) {
    const auto items = readDictationList(1);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, (QStringList{"1. Манай нютаг", "Диктант 2", "3. Һүни", "Диктант 4"}));
    // No list was written for sub-part 3, and a missing file gives no value rather than an empty
    // list.
    EXPECT_FALSE(readDictationList(3).has_value());
}

TEST_F(DictantTest, PlayingShowsTheHeaderAndTheStartingTextOfTheChosenDictation) {
    Dictations tab(&form, 1);
    ASSERT_TRUE(tab.opened());
    ASSERT_TRUE(tab.Play(0, "1. Манай нютаг"));
    // The record with sound 2 was inserted first, so finding 1 here shows that the choice goes by
    // sound and not by storage order.
    EXPECT_EQ(tab.record().sound, 1);
    EXPECT_EQ(tab.header()->toPlainText(), "Диктант 1.  Үсэгүүдые бэшэгты.");
    EXPECT_FALSE(tab.header()->isHidden());
    EXPECT_EQ(tab.header()->geometry(), QRect(50, 95, 700, 20));
    // The edit begins 100 below the header's height and ends at 500: a header of 20 gives a top of
    // 120 and a height of 380.
    EXPECT_EQ(form.RichEdit1->geometry(), QRect(50, 120, 700, 380));
    EXPECT_FALSE(form.RichEdit1->isHidden());
    EXPECT_EQ(form.RichEdit1->toPlainText(), "Манай нютаг *айхан. *дэр бүри.");
    EXPECT_EQ(tab.gapCount(), 2);

    // Played directly after the first, without BackToList() in between, so Play() has to replace
    // the earlier record itself.
    ASSERT_TRUE(tab.Play(1, "Диктант 2"));
    EXPECT_EQ(tab.record().sound, 2);
    EXPECT_EQ(tab.record().type, 8);
}

TEST_F(DictantTest, TheHeaderGrowsWithItsLines) {
    exec(folder.path() + "/data/dict",
         {"UPDATE dict SET task = '" + QString(400, QChar(u'ө')).replace(40, 1, " ") +
          "' WHERE sound = 1"});
    Dictations tab(&form, 1);
    ASSERT_TRUE(tab.Play(0, "1. Манай нютаг"));
    const int height = tab.header()->height();
    EXPECT_GT(height, 20);
    // The header grows in steps of 20. At a height of 40 the edit would begin at 140 and be 360
    // high, so its lower edge stays at 500.
    EXPECT_EQ(height % 20, 0);
    EXPECT_EQ(form.RichEdit1->y(), height + 100);
    EXPECT_EQ(form.RichEdit1->height(), 500 - (height + 100));
}

TEST_F(DictantTest, CheckingStoresTheDictationAsWrittenOnce) {
    {
        Dictations tab(&form, 1);
        ASSERT_TRUE(tab.Play(1, "Диктант 2"));
        tab.Check();
        EXPECT_TRUE(tab.lastStore().stored());
        // The field held "12;" before, so 2 is appended behind it.
        EXPECT_EQ(d1(), "12;2;");
        tab.BackToList();
        ASSERT_TRUE(tab.Play(1, "Диктант 2"));
        tab.Check();
        // The second check of the same dictation finds 2 in the field and leaves it as it was.
        EXPECT_EQ(d1(), "12;2;");
    }
    EXPECT_EQ(readField(folder.path() + "/data/usr", "other", "d1"), "1;");
}

TEST_F(DictantTest, WithoutAPupilNothingIsStored) {
    globals().signedIn = false;
    Dictations tab(&form, 1);
    ASSERT_TRUE(tab.Play(0, "1. Манай нютаг"));
    tab.Check();
    // The outcome names the reason, so a check without a pupil can be told apart from a failed
    // write.
    EXPECT_EQ(tab.lastStore().kind, StoreOutcome::Kind::NoPupil);
    EXPECT_EQ(d1(), "12;");
}

TEST_F(DictantTest, TwoDictationsInARowEachStartFromZero) {
    Dictations tab(&form, 1);
    ASSERT_TRUE(tab.Play(1, "Диктант 2"));
    // The mark and the emptied text give the first dictation something to leave behind; the zeros
    // after the second Play() would prove little otherwise.
    markSentenceOf(tab, "Эжы");
    ASSERT_EQ(tab.markedSentences(), QList<int>{3});
    form.RichEdit1->clear();  // a wrong answer: everything is missing
    tab.Check();
    tab.BackToList();
    EXPECT_TRUE(form.RichEdit1->isHidden());
    EXPECT_TRUE(tab.header()->isHidden());
    EXPECT_FALSE(tab.gapTimer()->isActive());

    ASSERT_TRUE(tab.Play(0, "1. Манай нютаг"));
    EXPECT_EQ(tab.errors(), 0);
    EXPECT_EQ(tab.missed(), 0);
    EXPECT_EQ(tab.falseMarks(), 0);
    EXPECT_EQ(tab.wordCount(), 0);
    EXPECT_FALSE(tab.detailed());
    EXPECT_TRUE(tab.markedSentences().isEmpty());
    EXPECT_EQ(tab.gapCount(), 2);
    // "Манай нютаг " is 12 characters long, so the first gap is at 12; "айхан. " fills 13 to 19
    // and the second is at 20.
    EXPECT_EQ(tab.input().gapPositions(), (QList<int>{12, 20}));
}

TEST_F(DictantTest, ADictationTheAreaCannotHoldIsRefusedWithNothingShown) {
    Dictations tab(&form, 1);
    for (int index : {2, 3, 4}) {  // too many gaps, too many sentences, no record
        // refusal() gives the reason as text and can be asked before Play(); an empty text means
        // the dictation can be played. Index 4 would need sound 5, which theme 1 does not have.
        EXPECT_FALSE(tab.refusal(index).isEmpty()) << index;
        EXPECT_FALSE(tab.Play(index, "Диктант")) << index;
        EXPECT_TRUE(form.RichEdit1->isHidden());
        EXPECT_TRUE(tab.header()->isHidden());
        EXPECT_TRUE(form.RichEdit1->toPlainText().isEmpty());
        EXPECT_FALSE(tab.gapTimer()->isActive());
    }
    EXPECT_TRUE(tab.refusal(0).isEmpty());
    EXPECT_TRUE(tab.refusal(1).isEmpty());
}

TEST_F(DictantTest, FiftyGapsAndTwentySentencesStillFit) {
    // Brings both oversized records down to exactly the limit: kMaxGaps stars, and 19 entries plus
    // "20." for twenty sentences. The limits themselves are still allowed.
    exec(folder.path() + "/data/dict",
         {"UPDATE dict SET star = '" + QString(Dictations::kMaxGaps, QLatin1Char('*')) +
              "' WHERE sound = 3",
          "UPDATE dict SET answer2 = '" + QStringLiteral("1,").repeated(19) +
              "20.' WHERE sound = 4"});
    Dictations tab(&form, 1);
    EXPECT_TRUE(tab.refusal(2).isEmpty());
    EXPECT_TRUE(tab.refusal(3).isEmpty());
    ASSERT_TRUE(tab.Play(2, "3. Һүни"));
    EXPECT_EQ(tab.gapCount(), Dictations::kMaxGaps);
}

TEST_F(DictantTest, TheStoreHoldsOnlyTheSubPartsDictations) {
    Dictations tab(&form, 2);
    ASSERT_TRUE(tab.Play(0, "Диктант 1"));
    // Theme 1 also has a record with sound 1, of kind 3, so theme 2 and kind 1 show that the
    // sub-part was taken into account.
    EXPECT_EQ(tab.record().theme, 2);
    EXPECT_EQ(tab.record().type, 1);
    // Sound 2 exists only under theme 1, so for this sub-part it counts as no record.
    EXPECT_FALSE(tab.refusal(1).isEmpty());
}

TEST_F(DictantTest, TheEndGivesADOTable1BackToTheExerciseStore) {
    // Unlike any place the tab gives the edit, so finding it again at the end means it was
    // restored.
    const QRect before(10, 20, 300, 40);
    form.RichEdit1->setGeometry(before);
    {
        Dictations tab(&form, 1);
        EXPECT_EQ(form.ADOTable1->tableName(), "dict");
        ASSERT_TRUE(tab.Play(0, "1. Манай нютаг"));
        EXPECT_TRUE(tab.gapTimer()->isActive());
    }
    // The tab's destructor has run by now. It must leave the table open on ex1 without a filter,
    // and the shared edit empty, writable and back in its old place, because both belong to the
    // form and outlive the tab.
    EXPECT_TRUE(form.ADOTable1->isOpen());
    EXPECT_EQ(form.ADOTable1->tableName(), "ex1");
    EXPECT_FALSE(form.ADOTable1->isFiltered());
    EXPECT_TRUE(form.RichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(form.RichEdit1->geometry(), before);
    EXPECT_FALSE(form.RichEdit1->isReadOnly());
}

}  // namespace
}  // namespace tavolin
