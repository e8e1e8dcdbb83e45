#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tavolin::family {

// One question of the twenty-questions quiz with its three answers.
struct QuizQuestion {
    QString text;
    std::array<QString, 3> answers;
    int right = 1;  // 1 to 3
};

// The question file "\DB\Quests.txt" (code page 1251): line 1 holds the
// number of questions N, line 2 is not read, and question k (from 0) takes
// the seven lines from 7k + 3: the question, its three answers, the number
// of the right answer, and two lines not read.
class QuestionFile {
  public:
    // Reads the whole file at once, so that a fault is found before the quiz
    // starts: none, and `error` naming the line, when the file is missing, a
    // line that must hold a number does not, the file ends before the last
    // question's number of the right answer, or it is larger than a
    // question file (1 MB), which is not read.
    static std::optional<std::vector<QuizQuestion>> read(const QString& file, QString* error);
    static std::optional<std::vector<QuizQuestion>> parse(const QStringList& lines, QString* error);
};

// How an answer is shown: answers of fewer than 50 characters on one line;
// longer ones split after whole words so that the first line holds at most
// 37 characters besides the blank it ends with. A first word too long for
// that line is cut after its 37th character.
struct AnswerLines {
    QString first;
    QString second;  // empty for a one-line answer
};
AnswerLines splitAnswer(const QString& answer);

}  // namespace tavolin::family
