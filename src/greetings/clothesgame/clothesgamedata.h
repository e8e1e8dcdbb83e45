#pragma once

#include <QPoint>
#include <QStringList>
#include <QVector>

// The clothes game's words and where they stand: everyday clothes (9 words),
// winter clothes with a sledge (16) and a festive costume (20).
namespace tavolin::clothesgame {

constexpr int kStages = 3;

// words()[s][n - 1] is the word of label n of stage s + 1.
QVector<QStringList> words();
// Top-left corners of the word labels, as words().
QVector<QVector<QPoint>> places();
// Where the part picture of each word is drawn, as words().
QVector<QVector<QPoint>> partPlaces();
// The question as shown: the sledge's parts of stage 2 are asked as
// "Шаргын ..." phrases; the answer is judged against the plain word.
QString shownQuestion(int stage, int number, const QString& word);

}  // namespace tavolin::clothesgame
