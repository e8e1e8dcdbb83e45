// libFuzzer target of the family quiz's question file "\DB\Quests.txt": a
// file is read whole or refused with a message, and a quiz over what was
// read runs to its result, every answer split for showing. Built with
// -DTAVOLIN_FUZZ=ON.

#include <cstddef>
#include <cstdint>

#include "family/quiz/questionfile.h"
#include "family/quiz/twentyquestions.h"
#include "support/fuzzfiles.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

void expectShown(const QString& answer) {
    const AnswerLines lines = splitAnswer(answer);
    if (lines.first.size() > 50 || (lines.first + lines.second).size() > answer.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = fuzz::scratchFile(QStringLiteral("Quests.txt"), fuzz::bytesOf(data, size));
    QString error;
    auto questions = QuestionFile::read(file, &error);
    if (!questions) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    if (questions->empty()) __builtin_trap();
    for (const QuizQuestion& question : *questions) {
        if (question.right < 1 || question.right > 3) __builtin_trap();
        for (const QString& answer : question.answers)
            expectShown(answer);
    }

    // A quiz that draws the questions in turn, answering the first of each.
    int next = 0;
    TwentyQuestions quiz(std::move(*questions), [&next](int n) { return next++ % n; });
    quiz.nextQuestion();
    int guard = 0;
    do {
        if (++guard > 100) __builtin_trap();  // twenty questions at most
        quiz.press(1 + guard % 3);
    } while (!quiz.release());
    const QuizResult result = quiz.result();
    if (result.right > result.questions || result.questions > TwentyQuestions::kLength)
        __builtin_trap();
    return 0;
}
