/*
 * Computes the percentage and grade of a quiz and words the lines that show them. quizResult()
 * derives the grade from the rounded percentage, so rounding can decide a grade.
 */
#include "family/quiz/quizresult.h"

namespace tavolin::family {

int rightPercent(int right, int questions) {
    if (questions <= 0) return 0;
    const int scaled = right * 100;
    int percent = scaled / questions;
    const int twice = 2 * (scaled % questions);
    // The doubled remainder is compared with the divisor, which finds halves without floating
    // point. 1 of 8 is 12.5 and stays 12; 3 of 8 is 37.5 and becomes 38.
    if (twice > questions || (twice == questions && percent % 2 == 1)) ++percent;
    return percent;
}

// Each limit belongs to the higher grade: 9 of 20 is 45 and earns 3, 13 of 20 is 65 and earns 4.
int gradeForPercent(int percent) {
    if (percent < 45) return 2;
    if (percent < 65) return 3;
    if (percent < 86) return 4;
    return 5;
}

QuizResult quizResult(int questions, int right) {
    QuizResult result;
    result.questions = questions;
    result.right = right;
    result.percent = rightPercent(right, questions);
    result.grade = gradeForPercent(result.percent);
    return result;
}

QString resultHeading() {
    return QStringLiteral("Танай дүн");
}

QString resultCountLine(const QuizResult& result) {
    return QStringLiteral("%1 асуудал\\ %2 зүб харюу").arg(result.questions).arg(result.right);
}

QString resultPercentLine(const QuizResult& result) {
    return QStringLiteral("Зүб харюугай хуби:    %1%").arg(result.percent);
}

QString resultGradeLine(const QuizResult& result) {
    return QStringLiteral("Сэгнэлтэ:    %1").arg(result.grade);
}

QString questionCounterText(int questionNumber) {
    return QStringLiteral("Асүүдал %1").arg(questionNumber);
}

QString rightCounterText(int rightCount) {
    return QStringLiteral("Зүб харюу: %1").arg(rightCount);
}

QString finishQuestion() {
    return QStringLiteral("Наадаяа дүүргэхэшни гү?");
}

}  // namespace tavolin::family
