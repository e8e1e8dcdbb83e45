#include "family/quiz/questionfile.h"

#include <QFile>

#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin::family {

namespace {

constexpr int kBlockLines = 7;
constexpr int kFirstBlockLine = 3;  // line numbers count from 1
constexpr qsizetype kLongAnswer = 50;
constexpr qsizetype kFirstLineLimit = 37;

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
        return fail(QStringLiteral("line 1 must hold the number of questions"));
    std::vector<QuizQuestion> questions;
    for (int k = 0; k < *count; ++k) {
        const int first = kBlockLines * k + kFirstBlockLine;
        const int rightLine = first + 4;
        if (rightLine > lines.size()) {
            return fail(QStringLiteral("the file ends at line %1, before question %2 of %3")
                            .arg(lines.size())
                            .arg(k + 1)
                            .arg(*count));
        }
        const auto right = numberAt(lines, rightLine);
        if (!right || *right < 1 || *right > 3) {
            return fail(QStringLiteral("line %1 must hold the number of the right answer, 1 to 3")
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
    in.close();
    const auto bytes = coursefile::read(file, coursefile::kTextLimit, error);
    if (!bytes) return std::nullopt;
    QString text = text::decodeEditable(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString why;
    auto questions = parse(lines, &why);
    if (!questions && error) *error = QStringLiteral("Quests.txt: %1").arg(why);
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
        if (first.size() + word.size() - 1 > kFirstLineLimit) break;
        first += word;
        at = blank + 1;
    }
    if (first.isEmpty()) return {answer.left(kFirstLineLimit), answer.mid(kFirstLineLimit)};
    return {first, answer.mid(at)};
}

}  // namespace tavolin::family
