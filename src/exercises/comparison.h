#pragma once

#include <QChar>
#include <QString>

namespace tavolin {

// Answers are compared without regard to the case of Cyrillic letters only:
// а..я, ё and the Buryat letters ү һ ө fold to their capitals. Latin
// letters, the Ukrainian і ї є ў and every other character stay as they are.
QChar FoldCase(QChar c);
QString FoldCase(const QString& text);

// Same length and equal characters after FoldCase; spaces and punctuation
// count like any other character.
bool SameWord(const QString& a, const QString& b);

// The word characters shared by the exercise types: the digits 0-9 and the
// course's letters А..я, Ё ё, Ү ү, Һ һ, Ө ө.
bool isCourseLetter(QChar c);
bool isCourseWordChar(QChar c);

// Which run of characters a token must not be glued to.
enum class TokenSet { Digits, WordChars };

// The 1-based position of the first occurrence of `token` in `text` whose
// neighbours on both sides are outside `set` (the ends of the text count as
// outside), or 0. An occurrence inside a longer run is skipped and the search
// goes on after its first character, so "1" is not found inside "11".
int FindToken(const QString& token, const QString& text, TokenSet set);

}  // namespace tavolin
