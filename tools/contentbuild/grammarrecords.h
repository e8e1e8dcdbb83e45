#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavolin::contentbuild {

// The fields of an exercise record as the store holds them (CR LF between
// lines).
struct ExerciseFields {
    int type = 0;
    QString task;
    QString vars;
    QString answear;
    int score = 0;
};

// Why the exercise types would not run the record as meant: markers that do
// not pair up, a key that does not fit the material, limits of the types.
// Empty when the record is fine.
QString exerciseProblem(const ExerciseFields& record);

struct DictationFields {
    int kind = 0;
    QString star;
    QString answer;
    QString answer2;
};

// Why a dictation's starting text, answer and marks do not fit its kind;
// empty when they do.
QString dictationProblem(const DictationFields& record);

// The points a record is worth when the source gives none: the gapped words
// (gaps), the cells (table), the marks to be placed (punctuation); 0 for the
// types that grade all or nothing.
int defaultScore(const ExerciseFields& record);

// Helpers shared with the builder and the tests.
bool isCourseLetter(QChar c);  // Cyrillic letters with ү һ ө
bool isWordChar(QChar c);      // letters and digits
// 1-based starting positions of the free-standing occurrences of `token`
// (neither neighbour a letter or digit), 0-based here for convenience.
QList<int> freeOccurrences(const QString& token, const QString& text);
// The panel text of a selection exercise: Task with its first "&" removed.
QString panelText(const QString& task);
QStringList recordLines(const QString& text);  // split at CR LF

// Place texts of a "|text*N" marked text, N = 1, 2, ... in order.
QStringList markedPlaces(const QString& task);

// The errors the punctuation check counts between two texts, or -1 when
// their words do not agree (the check would stop).
int punctuationErrors(const QString& pupil, const QString& key);

}  // namespace tavolin::contentbuild
