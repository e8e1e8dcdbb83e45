/*
 * Holds the character rules for judging answers: folding, word comparison and token search.
 * SameWord compares through FoldCase, whereas FindToken matches the token exactly, case included,
 * and uses the word-character test only on its neighbours.
 */
#include "exercises/comparison.h"

namespace tavolin {

QChar FoldCase(QChar c) {
    const char16_t u = c.unicode();
    // Small and capital letters lie a constant distance apart in this range; the letters in the
    // switch lie outside it.
    if (u >= u'а' && u <= u'я') return QChar(char16_t(u - (u'а' - u'А')));
    switch (u) {
        case u'ё':
            return QChar(u'Ё');
        case u'ү':
            return QChar(u'Ү');
        case u'һ':
            return QChar(u'Һ');
        case u'ө':
            return QChar(u'Ө');
        default:
            return c;
    }
}

QString FoldCase(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        c = FoldCase(c);
    return folded;
}

bool SameWord(const QString& a, const QString& b) {
    // Folding replaces one character by one, so different lengths can never become equal.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool isCourseLetter(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'А' && u <= u'я') return true;
    switch (u) {
        case u'Ё':
        case u'ё':
        case u'Ү':
        case u'ү':
        case u'Һ':
        case u'һ':
        case u'Ө':
        case u'ө':
            return true;
        default:
            return false;
    }
}

bool isCourseWordChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || isCourseLetter(c);
}

namespace {

bool inSet(QChar c, TokenSet set) {
    if (set == TokenSet::Digits) return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return isCourseWordChar(c);
}

}  // namespace

int FindToken(const QString& token, const QString& text, TokenSet set) {
    // An empty token would otherwise match at the very first position.
    if (token.isEmpty()) return 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(token, from);
        if (at < 0) return 0;
        const qsizetype after = at + token.size();
        const bool freeBefore = at == 0 || !inSet(text[at - 1], set);
        const bool freeAfter = after >= text.size() || !inSet(text[after], set);
        if (freeBefore && freeAfter) return static_cast<int>(at + 1);
        // Searching "1" in "11 1" rejects positions 0 and 1, each glued to a digit, and accepts 3,
        // returning 4.
        from = at + 1;
    }
}

}  // namespace tavolin
