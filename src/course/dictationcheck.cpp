#include "course/dictationcheck.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cstdlib>

#include "platform/textcodec.h"

namespace tavolin {

namespace {

// The Cyrillic letters and the extra letters of the alphabet, taken from the
// bytes code page 1251 holds them at (so ү һ ө come in through the mapping).
// Ё (0xA8) is a letter like its small ё (0xB8): a pupil may type it into a gap.
const QString& codePageLetters() {
    static const QString letters = [] {
        QByteArray bytes;
        for (int b : {0x8E, 0x9E, 0xA8, 0xAA, 0xAF, 0xB8, 0xBA, 0xBF})
            bytes.append(char(b));
        for (int b = 0xC0; b <= 0xFF; ++b)
            bytes.append(char(b));
        return text::decode(bytes);
    }();
    return letters;
}

bool isKind(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool isDetailedKind(int kind) {
    return isKind(kind, {4, 8, 9, 11, 12});
}
bool isMessageKind(int kind) {
    return isKind(kind, {1, 2, 3, 5, 7, 10});
}
bool marksSentences(int kind) {
    return kind == 8 || kind == 12;
}

// ---------------------------------------------------------------------------
// The writing area as the pupil left it: its plain text ("\n" between
// paragraphs) and the character format of every character.

struct WrittenText {
    QString text;
    QList<QTextCharFormat> formats;
};

QChar plainChar(QChar c) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) return u'\n';
    if (c == QChar::Nbsp) return u' ';
    return c;
}

WrittenText readWritten(const QTextDocument& document) {
    WrittenText written;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            written.text += u'\n';
            written.formats += QTextCharFormat();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            for (QChar c : fragment.text()) {
                written.text += plainChar(c);
                written.formats += format;
            }
        }
    }
    return written;
}

bool inks(const QTextCharFormat& format, QRgb colour) {
    const QBrush brush = format.foreground();
    return brush.style() != Qt::NoBrush && brush.color().rgb() == colour;
}

bool isRed(const QTextCharFormat& format) {
    return inks(format, kDictationRed);
}
bool isBlue(const QTextCharFormat& format) {
    return inks(format, kDictationBlue);
}

QString toLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// ---------------------------------------------------------------------------
// Pieces of a text and the colours the check gives them.

struct Segment {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

QString textOf(const QString& text, Segment segment) {
    return text.mid(segment.start, segment.length);
}

// The pieces between the cutting characters; a piece may be empty (two cuts
// in a row). What follows the last cut counts only when it is not empty.
template <typename Cut>
QList<Segment> cutAt(const QString& text, Cut isCut) {
    QList<Segment> pieces;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!isCut(text[i])) continue;
        pieces.append({start, i - start});
        start = i + 1;
    }
    if (start < text.size()) pieces.append({start, int(text.size()) - start});
    return pieces;
}

struct Paint {
    Segment where;
    QRgb colour;
};

// The two texts the rebuilt writing area shows and what is coloured in them.
struct CheckedTexts {
    QString pupil;
    QString answer;
    QList<Paint> pupilPaint;
    QList<Paint> answerPaint;

    void paintPupil(Segment where, QRgb colour) {
        if (where.length > 0) pupilPaint.append({where, colour});
    }
    void paintAnswer(Segment where, QRgb colour) {
        if (where.length > 0) answerPaint.append({where, colour});
    }
};

void appendSpaceToBoth(CheckedTexts& texts) {
    if (texts.pupil.isEmpty()) return;
    if (!texts.pupil.endsWith(u' ')) texts.pupil += u' ';
    if (!texts.answer.endsWith(u' ')) texts.answer += u' ';
}

bool containsLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), isDictationLetter);
}

bool letterAt(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && isDictationLetter(text[at]);
}

// Whether `piece` occurs in `text` with no letter right before or after it.
// Every occurrence is tried: a first one inside a longer word must not hide
// a later one that stands on its own.
bool occursAlone(const QString& piece, const QString& text) {
    for (qsizetype at = text.indexOf(piece); at >= 0; at = text.indexOf(piece, at + 1)) {
        if (!letterAt(text, at - 1) && !letterAt(text, at + piece.size())) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Kind 1: clauses.

QString normaliseFreeText(const QString& written) {
    QString out;
    for (QChar c : written) {
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
        if (c == u' ') {
            if (!out.isEmpty() && !out.endsWith(u' ')) out += c;
        } else if (c == u',' || c == u'.') {
            while (out.endsWith(u' '))
                out.chop(1);
            out += c;
            out += u' ';
        } else {
            out += c;
        }
    }
    while (out.endsWith(u' '))
        out.chop(1);
    if (!out.isEmpty() && !out.endsWith(u'.') && !out.endsWith(u',')) out += u'.';
    return out;
}

// A clause is the piece before a "," or "."; the mark and the one character
// after it are passed over. Text after the last mark is no clause.
QList<Segment> clausesBeforeMarks(const QString& text) {
    QList<Segment> clauses;
    int pos = 0;
    while (pos < text.size()) {
        int mark = pos;
        while (mark < text.size() && text[mark] != u',' && text[mark] != u'.')
            ++mark;
        if (mark >= text.size()) break;
        clauses.append({pos, mark - pos});
        pos = mark + 2;
    }
    return clauses;
}

// An answer clause is found in the pupil's text when it opens the text or
// stands after a space and before a "," or ".".
bool occursAsClause(const QString& clause, const QString& text) {
    for (qsizetype at = text.indexOf(clause); at >= 0; at = text.indexOf(clause, at + 1)) {
        if (at == 0) return true;
        const qsizetype end = at + clause.size();
        if (text[at - 1] == u' ' && end < text.size() && (text[end] == u',' || text[end] == u'.'))
            return true;
    }
    return false;
}

int checkClauses(CheckedTexts& texts) {
    texts.pupil = normaliseFreeText(texts.pupil);
    for (Segment clause : clausesBeforeMarks(texts.pupil)) {
        if (!occursAlone(textOf(texts.pupil, clause), texts.answer))
            texts.paintPupil(clause, kDictationRed);
    }
    int errors = 0;
    for (Segment clause : clausesBeforeMarks(texts.answer)) {
        if (occursAsClause(textOf(texts.answer, clause), texts.pupil)) continue;
        texts.paintAnswer(clause, kDictationGreen);
        ++errors;
    }
    return errors;
}

// ---------------------------------------------------------------------------
// Kind 2: the words of each clause.

bool endsClause(QChar c) {
    return c == u'!' || c == u',' || c == u'.' || c == u'?';
}

bool endsFreeWord(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'!' || c == u',' || c == u'.' ||
           c == u':' || c == u'?';
}

// Clauses ending with their mark, the mark included; text after the last
// mark is left out.
QList<Segment> clausesWithMarks(const QString& text) {
    QList<Segment> clauses;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!endsClause(text[i])) continue;
        clauses.append({start, i + 1 - start});
        start = i + 1;
    }
    return clauses;
}

struct ClauseWordsResult {
    int errors = 0;
    int words = 0;
};

ClauseWordsResult checkClauseWords(CheckedTexts& texts) {
    appendSpaceToBoth(texts);
    const QList<Segment> pupilClauses = clausesWithMarks(texts.pupil);
    const QList<Segment> answerClauses = clausesWithMarks(texts.answer);
    const qsizetype pairs = std::min(pupilClauses.size(), answerClauses.size());
    ClauseWordsResult result;
    for (qsizetype k = 0; k < pairs; ++k) {
        const Segment clause = pupilClauses[k];
        const QString answerClause = textOf(texts.answer, answerClauses[k]);
        for (Segment word : cutAt(textOf(texts.pupil, clause), endsFreeWord)) {
            if (word.length == 0) continue;
            ++result.words;
            const Segment placed{clause.start + word.start, word.length};
            if (occursAlone(textOf(texts.pupil, placed), answerClause)) continue;
            texts.paintPupil(placed, kDictationRed);
            ++result.errors;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Kinds 3 to 6: word by word.

int checkWords(CheckedTexts& texts, bool fullStopCuts) {
    appendSpaceToBoth(texts);
    const auto cuts = [fullStopCuts](QChar c) {
        if (c == u' ' || c == u'\n') return true;
        if (c == u'.') return fullStopCuts;
        return isDictationPunctuation(c);
    };
    const QList<Segment> pupilWords = cutAt(texts.pupil, cuts);
    const QList<Segment> answerWords = cutAt(texts.answer, cuts);
    const qsizetype pairs = std::min(pupilWords.size(), answerWords.size());
    int errors = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        if (textOf(texts.pupil, pupilWords[i]) == textOf(texts.answer, answerWords[i])) continue;
        texts.paintPupil(pupilWords[i], kDictationRed);
        texts.paintAnswer(answerWords[i], kDictationGreen);
        if (answerWords[i].length > 0) ++errors;
    }
    return errors;
}

// ---------------------------------------------------------------------------
// Kinds 7 to 12: punctuation (and, from kind 10, the words typed into gaps).

QString withoutPunctuation(QString word) {
    word.removeIf(isDictationPunctuation);
    return word;
}

Segment withoutTrailingPunctuation(const QString& text, Segment word) {
    while (word.length > 0 && isDictationPunctuation(text[word.end() - 1]))
        --word.length;
    return word;
}

// Compares the character at `pupilAt` with the one at `answerAt` (-1: the
// word is empty) and colours the punctuation mark that is wrong or missing.
int compareMarks(CheckedTexts& texts, int pupilAt, int answerAt) {
    const bool pupilMark = pupilAt >= 0 && isDictationPunctuation(texts.pupil[pupilAt]);
    const bool answerMark = answerAt >= 0 && isDictationPunctuation(texts.answer[answerAt]);
    if (pupilMark && answerMark) {
        if (texts.pupil[pupilAt] == texts.answer[answerAt]) return 0;
        texts.paintPupil({pupilAt, 1}, kDictationRed);
        texts.paintAnswer({answerAt, 1}, kDictationRed);
        return 1;
    }
    if (pupilMark) {
        texts.paintPupil({pupilAt, 1}, kDictationRed);
        return 1;
    }
    if (answerMark) {
        texts.paintAnswer({answerAt, 1}, kDictationRed);
        return 1;
    }
    return 0;
}

int checkPunctuation(CheckedTexts& texts, bool wordsToo) {
    const auto cuts = [](QChar c) { return c == u' ' || c == u'\n'; };
    const QList<Segment> pupilWords = cutAt(texts.pupil, cuts);
    const QList<Segment> answerWords = cutAt(texts.answer, cuts);
    const qsizetype pairs = std::min(pupilWords.size(), answerWords.size());
    int errors = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const Segment pupil = pupilWords[i];
        const Segment answer = answerWords[i];
        if (wordsToo && withoutPunctuation(textOf(texts.pupil, pupil)) !=
                            withoutPunctuation(textOf(texts.answer, answer))) {
            texts.paintPupil(withoutTrailingPunctuation(texts.pupil, pupil), kDictationRed);
            texts.paintAnswer(withoutTrailingPunctuation(texts.answer, answer), kDictationGreen);
            errors += 2;
        }
        const auto first = [](Segment w) { return w.length > 0 ? w.start : -1; };
        const auto last = [](Segment w) { return w.length > 0 ? w.end() - 1 : -1; };
        errors += compareMarks(texts, first(pupil), first(answer));
        errors += compareMarks(texts, last(pupil), last(answer));
    }
    return errors / 2;
}

// ---------------------------------------------------------------------------
// Marked items (kinds 4, 8, 9, 11, 12).

bool opensMark(const QTextCharFormat& format) {
    return isRed(format) || (isBlue(format) && format.fontUnderline());
}

// A marked word runs over red characters and blue underlined ones (a gap
// inside the mark). From kind 9 on, blue characters inside a word also belong
// to it (letters typed into a gap after the word was marked), but a blue
// character after a space starts another, unmarked word.
bool continuesMark(const WrittenText& written, int at, bool blueInsideWord) {
    const QTextCharFormat& format = written.formats[at];
    if (opensMark(format)) return true;
    return blueInsideWord && isBlue(format) && written.text[at - 1] != u' ';
}

QString trimmedItem(QString item) {
    while (!item.isEmpty() && (item.endsWith(u' ') || item.endsWith(u',') || item.endsWith(u'.')))
        item.chop(1);
    while (item.startsWith(u' '))
        item.remove(0, 1);
    return item;
}

QStringList markedWords(const WrittenText& written, bool blueInsideWord) {
    const QString& text = written.text;
    QStringList items;
    int at = 0;
    while (at < text.size()) {
        if (text[at] == u'\n' || isDictationPunctuation(text[at]) ||
            !opensMark(written.formats[at])) {
            ++at;
            continue;
        }
        int end = at + 1;
        while (end < text.size() && text[end] != u'\n' && !isDictationPunctuation(text[end]) &&
               continuesMark(written, end, blueInsideWord))
            ++end;
        const QString item = trimmedItem(text.mid(at, end - at));
        if (!item.isEmpty()) items.append(item);
        at = end;
    }
    return items;
}

QStringList markedSentenceItems(QList<int> sentences) {
    std::sort(sentences.begin(), sentences.end());
    sentences.erase(std::unique(sentences.begin(), sentences.end()), sentences.end());
    QStringList items;
    for (int number : sentences)
        items.append(QString::number(number));
    return items;
}

// The items to mark, each ended by "," or "."; text after the last mark is
// an item too, and blank items are left out.
QStringList expectedItemsOf(const QString& answer2) {
    QStringList items;
    QString current;
    const auto close = [&] {
        const QString item = current.trimmed();
        if (!item.isEmpty()) items.append(item);
        current.clear();
    };
    for (QChar c : answer2) {
        if (c == u',' || c == u'.')
            close();
        else
            current += c;
    }
    close();
    return items;
}

struct ItemsResult {
    int missed = 0;
    int falseMarks = 0;
    int count = 0;
    PaneText pupilPane;
    PaneText expectedPane;
};

ItemsResult compareItems(const QStringList& pupil, const QStringList& expected) {
    ItemsResult result;
    result.count = int(expected.size());
    for (qsizetype i = 0; i < pupil.size(); ++i) {
        if (i > 0) result.pupilPane.append(QStringLiteral("\n"));
        const bool listed = expected.contains(pupil[i]);
        result.pupilPane.append(pupil[i], listed ? RunStyle::Normal : RunStyle::StruckOut);
        if (!listed) ++result.falseMarks;
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (i > 0) result.expectedPane.append(QStringLiteral("\n"));
        const bool marked = pupil.contains(expected[i]);
        result.expectedPane.append(expected[i], marked ? RunStyle::Normal : RunStyle::Wrong);
        if (!marked) ++result.missed;
    }
    return result;
}

// P = (N - Missed) * 100 / N - 20 * FalseMarks, compared exactly (scaled by
// N, no rounding). Without items nothing can be missed: P starts at 100.
int gradeByItems(int count, int missed, int falseMarks) {
    const long long n = count > 0 ? count : 1;
    const long long right = count > 0 ? count - missed : 1;
    const long long scaled = right * 100 - 20LL * falseMarks * n;
    if (scaled > 80 * n) return 5;
    if (scaled > 70 * n) return 4;
    if (scaled > 50 * n) return 3;
    return 2;
}

// ---------------------------------------------------------------------------
// Rebuilding the writing area.

QString answerHeading(int kind) {
    return QString(kind == 1 ? 71 : 73, u' ') + QStringLiteral("Зүб харюу:");
}

QTextCharFormat plainFormat(const WrittenText& written) {
    QTextCharFormat format =
        written.formats.isEmpty() ? QTextCharFormat() : written.formats.first();
    format.clearForeground();
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    return format;
}

void applyPaint(QTextDocument& document, int offset, const QList<Paint>& paints) {
    for (const Paint& paint : paints) {
        QTextCursor cursor(&document);
        cursor.setPosition(offset + paint.where.start);
        cursor.setPosition(offset + paint.where.end(), QTextCursor::KeepAnchor);
        QTextCharFormat colour;
        colour.setForeground(QColor(paint.colour));
        cursor.mergeCharFormat(colour);
    }
}

// The pupil's own colours and marks stay on the text the pupil wrote.
void restoreWrittenFormats(QTextDocument& document, const WrittenText& written, int length) {
    const int limit = std::min(length, int(written.formats.size()));
    int start = 0;
    while (start < limit) {
        int end = start + 1;
        while (end < limit && written.formats[end] == written.formats[start])
            ++end;
        if (written.text[start] != u'\n') {
            QTextCursor cursor(&document);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.setCharFormat(written.formats[start]);
        }
        start = end;
    }
}

void rebuild(QTextDocument& document, const CheckedTexts& texts, const WrittenText& written,
             int kind) {
    const QString heading = answerHeading(kind);
    const QString separator = QStringLiteral("\n\n");
    document.setPlainText(texts.pupil + separator + heading + separator + texts.answer);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.setCharFormat(plainFormat(written));
    if (kind != 1) restoreWrittenFormats(document, written, int(texts.pupil.size()));
    applyPaint(document, 0, texts.pupilPaint);
    const int answerStart = int(texts.pupil.size() + 2 * separator.size() + heading.size());
    applyPaint(document, answerStart, texts.answerPaint);
}

// ---------------------------------------------------------------------------

struct ItemsSource {
    const WrittenText& written;
    const QList<int>& markedSentences;
};

void checkItems(DictationOutcome& outcome, const DictationRecord& record,
                const ItemsSource& source) {
    const QStringList pupil = marksSentences(record.type)
                                  ? markedSentenceItems(source.markedSentences)
                                  : markedWords(source.written, record.type != 4);
    ItemsResult items = compareItems(pupil, expectedItemsOf(record.answer2));
    outcome.missed = items.missed;
    if (record.type != 4) outcome.falseMarks = items.falseMarks;
    outcome.itemCount = items.count;
    outcome.pupilItems = items.pupilPane;
    outcome.expectedItems = items.expectedPane;
    outcome.itemsGrade = gradeByItems(items.count, outcome.missed, outcome.falseMarks);
}

int runKindCheck(CheckedTexts& texts, const DictationRecord& record, DictationOutcome& outcome) {
    const int kind = record.type;
    if (kind == 1) return checkClauses(texts);
    if (kind == 2) {
        const ClauseWordsResult result = checkClauseWords(texts);
        outcome.wordCount = result.words;
        return result.errors;
    }
    if (kind <= 6) return checkWords(texts, !(record.theme == 3 && record.sound == 10));
    int errors = checkPunctuation(texts, kind >= 10);
    if (record.theme == 4 && record.sound == 2 && isKind(kind, {8, 9, 11, 12})) errors *= 2;
    return errors;
}

}  // namespace

bool isDictationPunctuation(QChar c) {
    return QStringLiteral("!\",-.:;?").contains(c);
}

bool isDictationLetter(QChar c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    return c.unicode() >= 0x80 && codePageLetters().contains(c);
}

int dictationGradeByErrors(int errors) {
    if (errors <= 1) return 5;
    if (errors <= 3) return 4;
    if (errors <= 5) return 3;
    return 2;
}

DictationOutcome checkDictation(QTextDocument& document, const DictationRecord& record,
                                const QList<int>& markedSentences) {
    DictationOutcome outcome;
    if (record.type < 1 || record.type > 12) return outcome;

    const WrittenText written = readWritten(document);
    CheckedTexts texts{written.text, toLineFeeds(record.answer), {}, {}};
    outcome.detailed = isDetailedKind(record.type);
    outcome.showsMessage = isMessageKind(record.type);
    if (outcome.detailed) checkItems(outcome, record, {written, markedSentences});

    outcome.errors = runKindCheck(texts, record, outcome);
    outcome.grade = dictationGradeByErrors(outcome.errors);
    if (record.type == 2 && std::abs((outcome.wordCount - 2) - record.length) > 10)
        outcome.grade = 2;
    // Free writing counts errors only in what was written: a page without a
    // single letter would otherwise pass as (nearly) faultless.
    if ((record.type == 1 || record.type == 2) && !containsLetter(written.text)) outcome.grade = 2;

    rebuild(document, texts, written, record.type);
    return outcome;
}

QString dictationResultMessage(const DictationRecord& record, const DictationOutcome& outcome) {
    return QStringLiteral("                      Үгэ: ") + QString::number(record.length) +
           QStringLiteral("      Алдуу: ") + QString::number(outcome.errors) + u'\n' +
           QStringLiteral("                              Сэгнэлтэ: ") +
           QString::number(outcome.grade);
}

QString dictationVerdictText(const DictationOutcome& outcome) {
    return QStringLiteral("Сэгнэлтэ: ") + QString::number(outcome.grade) + QStringLiteral(" / ") +
           QString::number(outcome.itemsGrade);
}

}  // namespace tavolin
