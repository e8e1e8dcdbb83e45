// The question file of the twenty-questions quiz and the split of long answers.

#include "family/quiz/questionfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/textcodec.h"

using namespace tavolin::family;

namespace {

// One question takes seven lines: its text, three answers, the number of the right one, and two
// lines left empty here.
QStringList block(const QString& question, const QString& right) {
    return {question, "нэгэ", "хоёр", "гурба", right, "", ""};
}

QStringList fileOf(int count, int blocks) {
    QStringList lines{QString::number(count), "Асуудалнууд"};
    for (int k = 0; k < blocks; ++k)
        lines += block(QStringLiteral("Асуудал %1?").arg(k), QString::number(k % 3 + 1));
    return lines;
}

TEST(QuestionFileTest, ReadsEveryBlockOfSevenLines) {
    QString error;
    const auto questions = QuestionFile::parse(fileOf(3, 3), &error);
    ASSERT_TRUE(questions) << error.toStdString();
    ASSERT_EQ(questions->size(), 3u);
    EXPECT_EQ((*questions)[2].text, QStringLiteral("Асуудал 2?"));
    EXPECT_EQ((*questions)[2].answers[1], QStringLiteral("хоёр"));
    // The third block has k = 2, so its right answer is 2 % 3 + 1 = 3.
    EXPECT_EQ((*questions)[2].right, 3);
}

TEST(QuestionFileTest, TheLastBlockNeedsNoLinesAfterItsRightAnswer) {
    QStringList lines = fileOf(2, 2);
    lines.removeLast();
    lines.removeLast();
    EXPECT_TRUE(QuestionFile::parse(lines, nullptr));
}

struct Fault {
    const char* what;
    QStringList lines;
    const char* message;
};

class QuestionFileFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(QuestionFileFaultTest, IsRefusedWithTheLine) {
    QString error;
    EXPECT_FALSE(QuestionFile::parse(GetParam().lines, &error));
    // The complete message is compared, so the line number and the counts in it are checked too.
    EXPECT_EQ(error.toStdString(), GetParam().message);
}

// lineNumber counts from 1 as the messages do; the list is taken by value, so the caller's lines
// stay as they were.
QStringList withLine(QStringList lines, int lineNumber, const QString& text) {
    lines[lineNumber - 1] = text;
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, QuestionFileFaultTest,
    ::testing::Values(Fault{"count", withLine(fileOf(2, 2), 1, "хоёр"),
                            "в первой строке должно стоять число вопросов"},
                      Fault{"empty", QStringList{}, "в первой строке должно стоять число вопросов"},
                      Fault{"right", withLine(fileOf(2, 2), 14, "гурба"),
                            "в строке 14 должен стоять номер верного ответа, от 1 до 3"},
                      Fault{"range", withLine(fileOf(2, 2), 7, "4"),
                            "в строке 7 должен стоять номер верного ответа, от 1 до 3"},
                      Fault{"short", fileOf(3, 2),
                            "файл кончается на строке 16, до вопроса 3 из 3"}));

TEST(QuestionFileTest, AMissingFileSaysSo) {
    QString error;
    EXPECT_FALSE(QuestionFile::read("/nonexistent/Quests.txt", &error));
    // The message gives the file name without its folder.
    EXPECT_EQ(error, QStringLiteral("Quests.txt is not found"));
}

// A file far larger than a question file is refused unread, in the course's
// words (a 20 MB line once held the quiz for half a minute).
TEST(QuestionFileTest, AFileLargerThanAQuestionFileIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quests.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The beginning is a well-formed file of twenty questions, so what is wrong with it is the 2
    // MB that follow.
    file.write(*tavolin::text::encode(fileOf(20, 20).join("\n") + "\n"));
    file.write(QByteArray(2 * 1024 * 1024, 'a'));
    file.close();
    QString error;
    EXPECT_FALSE(QuestionFile::read(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("слишком большой"))) << error.toStdString();
}

TEST(QuestionFileTest, ReadsTheCoursePageWithWindowsLineEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quests.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*tavolin::text::encode(fileOf(1, 1).join("\r\n") + "\r\n"));
    file.close();
    QString error;
    const auto questions = QuestionFile::read(path, &error);
    ASSERT_TRUE(questions) << error.toStdString();
    // A carriage return left on the line would show at the end of this answer.
    EXPECT_EQ((*questions)[0].answers[2], QStringLiteral("гурба"));
    EXPECT_EQ((*questions)[0].right, 1);
}

TEST(SplitAnswerTest, FortyNineCharactersStayOnOneLine) {
    const QString answer = QString(49, QChar('a'));
    EXPECT_EQ(splitAnswer(answer).first, answer);
    EXPECT_TRUE(splitAnswer(answer).second.isEmpty());
}

TEST(SplitAnswerTest, FiftyCharactersSplitAfterWholeWords) {
    // ten words of four letters: 49 characters, plus one more letter
    QString answer = QStringList(10, "аааа").join(' ') + "б";
    ASSERT_EQ(answer.size(), 50);
    const AnswerLines lines = splitAnswer(answer);
    // seven words and their blanks are 35 characters; an eighth would pass 37
    EXPECT_EQ(lines.first, QStringList(7, "аааа").join(' ') + " ");
    // The remaining three words, two blanks and the extra letter are 15 characters; 35 + 15 = 50,
    // so nothing is lost at the split.
    EXPECT_EQ(lines.second, QStringList(3, "аааа").join(' ') + "б");
}

TEST(SplitAnswerTest, AWordEndingAtTheThirtySeventhCharacterStillFits) {
    const QString answer = QString(36, QChar('a')) + "б " + QString(20, QChar('c'));
    EXPECT_EQ(splitAnswer(answer).first.size(), 38);
    EXPECT_EQ(splitAnswer(answer).second, QString(20, QChar('c')));
}

TEST(SplitAnswerTest, AFirstWordTooLongIsCut) {
    const QString answer = QString(50, QChar('a')) + " бэ";
    const AnswerLines lines = splitAnswer(answer);
    // No blank comes within the first 37 characters, so the word itself is cut there; its other 13
    // letters and " бэ" go to the second line.
    EXPECT_EQ(lines.first, QString(37, QChar('a')));
    EXPECT_EQ(lines.first + lines.second, answer);
}

}  // namespace
