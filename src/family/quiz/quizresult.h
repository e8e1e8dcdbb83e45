#pragma once

#include <QString>

namespace tavolin::family {

// The end of a family quiz: questions shown, right answers, the percentage
// of right answers and the school grade it earns.
struct QuizResult {
    int questions = 0;
    int right = 0;
    int percent = 0;
    int grade = 2;
};

// r * 100 / n rounded to the nearest integer, halves to even; 0 for no question.
int rightPercent(int right, int questions);
// 2 below 45 %, 3 up to 64 %, 4 up to 85 %, 5 from 86 %.
int gradeForPercent(int percent);
QuizResult quizResult(int questions, int right);

// The lines the result shows in place of the question and its answers.
QString resultHeading();                     // "Танай дүн"
QString resultCountLine(const QuizResult&);  // "20 асуудал\ 15 зүб харюу"
QString resultPercentLine(const QuizResult&);
QString resultGradeLine(const QuizResult&);

// The counters beside a running quiz.
QString questionCounterText(int questionNumber);  // "Асүүдал 3"
QString rightCounterText(int rightCount);         // "Зүб харюу: 2"

// Asked when the pupil goes home in the middle of a quiz.
QString finishQuestion();  // "Наадаяа дүүргэхэшни гү?"

}  // namespace tavolin::family
