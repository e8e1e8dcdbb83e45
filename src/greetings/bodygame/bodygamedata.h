#pragma once

#include <QPoint>
#include <QStringList>
#include <QVector>

// The body-parts game's words and where they stand: seven stages, the whole
// body first (5 words), then the face, the back of the head, the front and
// the back of the trunk and arms, the front and the back of the legs.
namespace tavolin::bodygame {

constexpr int kStages = 7;
constexpr int kQuestionsPerStage = 4;

// words()[s][n - 1] is the word of label n of stage s + 1; a leading blank
// belongs to the word.
QVector<QStringList> words();
// Top-left corners of the word labels on the screen, as words().
QVector<QVector<QPoint>> places();
// Where the part picture of first-stage word 1..5 is drawn.
QPoint partPlace(int word);

}  // namespace tavolin::bodygame
