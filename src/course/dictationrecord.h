#pragma once

#include <QColor>
#include <QString>

namespace tavolin {

// One record of the dictation store (data/dict, table "dict").
struct DictationRecord {
    int theme = 0;  // sub-part 1..4
    int sound = 0;  // number within the sub-part: list order and sound file
    int type = 0;   // kind 1..12
    QString task;   // instruction shown in the header
    QString star;   // starting text of kinds 3..12; "*" marks a gap
    QString answer;
    QString answer2;  // kinds 4, 8, 9, 11, 12: the items to mark, each ended by "," or "."
    int length = 0;   // words of the dictation
};

// Colours of the writing area: gaps and what is typed into them, the
// pupil's errors and marks, the parts of the correct text that were missed.
inline constexpr QRgb kDictationBlue = qRgb(0, 0, 255);
inline constexpr QRgb kDictationRed = qRgb(255, 0, 0);
inline constexpr QRgb kDictationGreen = qRgb(0, 128, 0);

// The eight punctuation marks: ! " , - . : ; ?
bool isDictationPunctuation(QChar c);
// Latin letters, the Cyrillic letters and the extra letters of the alphabet
// (ү һ ө and the other letters code page 1251 holds at 0x8E, 0x9E, 0xA8,
// 0xAA, 0xAF, 0xB8, 0xBA, 0xBF, 0xC0..0xFF). Digits are not letters.
bool isDictationLetter(QChar c);

}  // namespace tavolin
