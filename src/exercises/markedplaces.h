#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include "exercises/instruction.h"
#include "exercises/resultpanes.h"

namespace tavolin {

// One numbered place of a marked text: "|place text*N" in the record, shown
// as the place text followed by the small raised number N.
struct MarkedPlace {
    int start = 0;   // first character of the place text in the shown text
    int length = 0;  // characters of the place text
    int numberStart = 0;
    int numberLength = 0;
    QString text;
};

// A Task text with numbered places, as the instruction panel shows it. The
// places are numbered 1, 2, 3 ... without gaps; numbering stops at the
// first missing number and later marks stay as typed. A place's text runs
// back from its "*N" to the nearest "|" after the previous place; without
// such a "|" the place has no text (its number is still raised).
struct MarkedText {
    // The record's Task with the bars of the places taken out: what the
    // instruction panel is loaded from (with its raised numbers).
    QString task;
    InstructionText shown;      // the panel's text, bold part and raised numbers
    QList<MarkedPlace> places;  // place N at index N - 1

    static MarkedText parse(const QString& task);
    static InstructionStyle style() { return InstructionStyle{true, true}; }

    int placeCount() const { return int(places.size()); }
    // The place whose text holds the character at `position` (0-based), or 0.
    int placeAt(int position) const;
};

// Where a pop-up opened at `pointer` goes: its top left corner at the
// pointer, moved left and up as far as needed to keep it inside `area`
// (never past its left or top edge).
QPoint popupPosition(QPoint pointer, QSize popup, QSize area = QSize(800, 600));

// The options of a choice exercise: every Vars line holding "#" is one,
// its caption being the line from its second character on. Option k
// (1-based) is named by the k-th small letter а, б, в ...
struct ChoiceOptions {
    // The pop-up shows its options 23 px apart above a 35-px foot; on the
    // 600-px screen it holds 24 of them (the letters а..я would name 32).
    static constexpr int kCapacity = 24;
    QStringList captions;
    bool overflow = false;  // the Vars text had more options than kCapacity

    static ChoiceOptions parse(const QString& vars);
    static QChar letter(int option);
    // The option a letter names, or 0.
    static int optionOf(QChar letter);
};

// The pupil's choices at the places, without a screen: one option (or
// none) per place, the current place, the summary lines and the check
// against the key ("N - letter" a line, "-" for a place without option).
class PlaceChoices {
  public:
    void reset(int places, int options);
    int placeCount() const { return int(chosen_.size()); }
    int optionCount() const { return options_; }

    int current() const { return current_; }  // 0: none
    void pick(int place);
    // Gives the current place option `option` (0 takes its option back);
    // nothing happens without a current place.
    void choose(int option);
    int option(int place) const;  // 0: none

    // The summary below the text: a line per option, its caption, ": " and
    // the numbers of its places joined by ", "; the bare caption when the
    // option has no place.
    QStringList summary(const QStringList& captions) const;
    // What the summary shows before any choice: each caption and ": ".
    static QStringList initialSummary(const QStringList& captions);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // The pupil's line "N - letter" (or "N - -") per place; a letter that
    // differs from the key's is struck out and followed by a space and the
    // key's letter in green; a "-" where the key has a letter is replaced
    // by that letter in green. A place the key does not list is wrong.
    Result grade(const QString& answear) const;

    // The key's letter for `place`: the first letter or "-" after the
    // place's free-standing number and its dash; a null QChar when absent.
    static QChar keyLetter(const QString& answear, int place);

  private:
    QList<int> chosen_;
    int options_ = 0;
    int current_ = 0;
};

}  // namespace tavolin
