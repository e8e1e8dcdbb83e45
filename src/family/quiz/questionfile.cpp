/*
 * Reads the quiz's question file into a list of questions and breaks long answers into two display
 * lines. read opens the file, checks its size, decodes it and cuts it into lines, then hands them
 * to parse, which tests the numbers before it takes a question. The first fault ends the work, so
 * a caller gets the full list or nothing. splitAnswer stands apart and works on one answer text.
 */
#include "family/quiz/questionfile.h"

#include <QFile>

#include "platform/textcodec.h"

namespace tavolin::family {

namespace {

constexpr int kBlockLines = 7;
constexpr int kFirstBlockLine = 3;  // line numbers count from 1
constexpr qsizetype kLongAnswer = 50;
constexpr qsizetype kFirstLineLimit = 37;
// The course's file holds a few dozen questions in some kilobytes; a file
// larger than this is not a question file.
constexpr qint64 kLargestFile = 1024 * 1024;

// A line number past the end gives an empty string from value(), which toInt rejects, so a missing
// line and a line without a number both yield none.
std::optional<int> numberAt(const QStringList& lines, int lineNumber) {
    bool ok = false;
    const int value = lines.value(lineNumber - 1).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<std::vector<QuizQuestion>> QuestionFile::parse(const QStringList& lines,
                                                             QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return std::optional<std::vector<QuizQuestion>>();
    };
    const auto count = numberAt(lines, 1);
    if (!count || *count < 1)
        return fail(QStringLiteral("в первой строке должно стоять число вопросов"));
    std::vector<QuizQuestion> questions;
    for (int k = 0; k < *count; ++k) {
        const int first = kBlockLines * k + kFirstBlockLine;
        const int rightLine = first + 4;
        // Checked before the block is indexed; the two unread lines after the number may be absent
        // at the end of the file.
        if (rightLine > lines.size()) {
            return fail(QStringLiteral("файл кончается на строке %1, до вопроса %2 из %3")
                            .arg(lines.size())
                            .arg(k + 1)
                            .arg(*count));
        }
        const auto right = numberAt(lines, rightLine);
        if (!right || *right < 1 || *right > 3) {
            return fail(QStringLiteral("в строке %1 должен стоять номер верного ответа, от 1 до 3")
                            .arg(rightLine));
        }
        QuizQuestion question;
        question.text = lines[first - 1];
        for (int j = 0; j < 3; ++j)
            question.answers[static_cast<std::size_t>(j)] = lines[first + j];
        question.right = *right;
        questions.push_back(question);
    }
    return questions;
}

std::optional<std::vector<QuizQuestion>> QuestionFile::read(const QString& file, QString* error) {
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Quests.txt is not found");
        return std::nullopt;
    }
    if (in.size() > kLargestFile) {
        if (error) {
            *error = QStringLiteral(
                         "Файл Quests.txt слишком большой для файла вопросов: больше "
                         "%1 КБ.")
                         .arg(kLargestFile / 1024);
        }
        return std::nullopt;
    }
    QString text = text::decodeEditable(in.read(kLargestFile));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty string behind, which would make the line count in
    // parse's message one too high.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString why;
    auto questions = parse(lines, &why);
    if (!questions && error) *error = QStringLiteral("Файл Quests.txt повреждён: %1.").arg(why);
    return questions;
}

AnswerLines splitAnswer(const QString& answer) {
    if (answer.size() < kLongAnswer) return {answer, {}};
    QString first;
    qsizetype at = 0;
    while (at < answer.size()) {
        const qsizetype blank = answer.indexOf(QLatin1Char(' '), at);
        if (blank < 0) break;
        const QString word = answer.mid(at, blank - at + 1);
        // The word carries its blank, which the limit leaves out: 30 characters so far and a word
        // of 8 with its blank make 37 and still fit.
        if (first.size() + word.size() - 1 > kFirstLineLimit) break;
        first += word;
        at = blank + 1;
    }
    // Also reached when the answer holds no blank at all.
    if (first.isEmpty()) return {answer.left(kFirstLineLimit), answer.mid(kFirstLineLimit)};
    return {first, answer.mid(at)};
}

}  // namespace tavolin::family
