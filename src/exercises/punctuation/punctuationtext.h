#pragma once

#include <QList>
#include <QString>

#include "exercises/resultpanes.h"

namespace tavolin {

struct ExerciseRecord;

// A place between words: the word before it and the marks there (spaces
// left out, at most ten).
struct MarkPlace {
    QString word;
    QString marks;
};

// A place as checked: the pupil's and the key's marks and the errors they
// cost. A missing or extra mark costs 1, a wrong mark in place of a right one 2.
struct CheckedPlace {
    QString word;
    QString pupilMarks;
    QString keyMarks;
    int errors = 0;
    bool right() const { return errors == 0; }
};

struct PunctuationResult {
    // 2..5; 0 when the words of the two texts do not agree, which the type
    // reports as "Неизвестная ошибка" without a result dialog.
    int grade = 2;
    int errors = 0;
    bool wordsDisagree = false;
    bool estimateFailed = false;  // no points: "Error in calculate estimate"
    PaneText pupil;               // left pane: wrong groups red and underlined
    PaneText key;                 // right pane
    QList<CheckedPlace> places;   // every group compared, in text order
};

// The punctuation exercise (type 15): the pupil puts marks into a text; the
// check walks the pupil's text and the key in step, word by word, and
// compares the groups of marks between the words.
//
// Words are runs of the course's letters and digits, "(", ")" and "-";
// marks are , . ? ! " : - ; ” and the space. A character in neither set (a
// Latin letter, « », a long dash) is never lost: letters and numbers of other
// scripts count as part of a word, anything else as a mark.
class PunctuationText {
  public:
    PunctuationText(const QString& vars, const QString& answear, int score);
    static PunctuationText fromRecord(const ExerciseRecord& record);

    const QString& text() const { return text_; }  // what the editor starts with
    const QString& key() const { return key_; }
    int points() const { return points_; }
    // Every place of the key, in order, with the marks it holds (possibly none).
    QList<MarkPlace> keyPlaces() const;

    PunctuationResult grade(const QString& pupilText) const;

    // Runs of spaces shrink to one; a space before , ; ! : ? . goes.
    static QString normalise(const QString& text);
    // A dash glued to a word on one side only gets a space on that side, so
    // that it reads as a mark; a hyphen inside a word stays.
    static QString spaceDashes(const QString& text);

    // Editing rules of the answer editor. Only these marks may be typed or
    // deleted: , . ! ? - : ; "
    static bool isEditableMark(QChar c);
    static bool mayBackspace(const QString& text, int caret);
    static bool mayDelete(const QString& text, int caret);
    // A space may not split a word.
    static bool mayTypeSpace(const QString& text, int caret);
    // After a change, the character before the caret must be an editable
    // mark or a space; anything else typed is undone.
    static bool keepsChange(const QString& text, int caret);

  private:
    QString text_;
    QString key_;
    int points_ = 0;
};

}  // namespace tavolin
