/*
 * Holds the logic, free of widgets, for exercises in which the pupil gives numbered places of a
 * text an option each. MarkedText finds the places and their offsets in the shown text,
 * ChoiceOptions reads the options, and PlaceChoices keeps the choice per place and checks it
 * against the key. Places and options count from 1, with 0 for none, while the lists behind them
 * count from 0. PlaceChoices needs reset before use, and pick before choose.
 */
#include "exercises/markedplaces.h"

#include <algorithm>

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instruction.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

const QChar kNoOption = QLatin1Char('-');

// Line breaks are left out on purpose of the key scan: skipping them would let keyLetter take a
// letter from the next line.
bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

// The bars are taken out of the record text first; the panel then removes
// the "&" and the stars itself, and each place ends where its raised number
// begins.
MarkedText MarkedText::parse(const QString& task) {
    // "See |the cat*1 and |dogs*2" gives the task "See the cat*1 and dogs*2" and the shown text
    // "See the cat1 and dogs2", with places starting at 4 and 17.
    MarkedText out;
    out.task = editorText(task);
    QStringList texts;
    QList<qsizetype> marks;  // where the stars of the places found so far are
    for (int n = 1;; ++n) {
        const qsizetype at = findNumberMark(out.task, n);
        if (at < 0) break;
        // A place's bar lies after any earlier place's number.
        qsizetype limit = 0;
        for (qsizetype mark : marks)
            if (mark < at) limit = std::max(limit, mark + 1);
        const qsizetype bar = at > 0 ? out.task.lastIndexOf(QLatin1Char('|'), at - 1) : -1;
        // Also covers a missing bar (-1), as limit is at least 0. The empty text is still
        // appended, to keep place N at index N - 1.
        if (bar < limit) {
            texts.append(QString());
            marks.append(at);
            continue;
        }
        texts.append(out.task.mid(bar + 1, at - bar - 1));
        out.task.remove(bar, 1);
        // Taking out the bar moves everything behind it one to the left, including marks of lower
        // numbers that stand later in the text.
        for (qsizetype& mark : marks)
            if (mark > bar) --mark;
        marks.append(at - 1);
    }
    out.shown = LoadInstruction(out.task, style());
    for (qsizetype n = 0; n < out.shown.raised.size() && n < texts.size(); ++n) {
        const InstructionText::Span& number = out.shown.raised[n];
        MarkedPlace place;
        place.text = texts[n];
        place.length = int(place.text.size());
        // Counted back from the number, whose offset already allows for the removed stars.
        place.start = number.start - place.length;
        place.numberStart = number.start;
        place.numberLength = number.length;
        out.places.append(place);
    }
    return out;
}

int MarkedText::placeAt(int position) const {
    for (int n = 1; n <= placeCount(); ++n) {
        const MarkedPlace& place = places[n - 1];
        // The end is exclusive, so a position on the raised number itself belongs to no place, and
        // a place without text is never hit.
        if (position >= place.start && position < place.start + place.length) return n;
    }
    return 0;
}

QPoint popupPosition(QPoint pointer, QSize popup, QSize area) {
    // A pointer at 750 with a pop-up 200 wide in an area of 800 gives 600. The outer max wins for
    // a pop-up wider than the area and puts it at 0.
    const int x = std::max(0, std::min(pointer.x(), area.width() - popup.width()));
    const int y = std::max(0, std::min(pointer.y(), area.height() - popup.height()));
    return QPoint(x, y);
}

ChoiceOptions ChoiceOptions::parse(const QString& vars) {
    ChoiceOptions options;
    for (const QString& line : editorText(vars).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1Char('#'))) continue;
        // The 25th option line and later ones are dropped and leave only the overflow flag.
        if (options.captions.size() >= kCapacity) {
            options.overflow = true;
            continue;
        }
        options.captions.append(line.mid(1));
    }
    return options;
}

// Does not check the range; option 3 gives 0x0432, "в".
QChar ChoiceOptions::letter(int option) {
    return QChar(0x0430 + option - 1);  // а, б, в ...
}

// The reverse of letter(), limited to the options that can exist; a capital letter falls outside
// and gives 0.
int ChoiceOptions::optionOf(QChar letter) {
    const int option = letter.unicode() - 0x0430 + 1;
    return option >= 1 && option <= kCapacity ? option : 0;
}

void PlaceChoices::reset(int places, int options) {
    chosen_ = QList<int>(places, 0);
    options_ = options;
    current_ = 0;
}

void PlaceChoices::pick(int place) {
    if (place >= 1 && place <= placeCount()) current_ = place;
}

void PlaceChoices::choose(int option) {
    // pick and reset keep current_ between 0 and the number of places, so once 0 is ruled out the
    // index below is valid.
    if (current_ == 0 || option < 0 || option > options_) return;
    chosen_[current_ - 1] = option;
}

int PlaceChoices::option(int place) const {
    return place >= 1 && place <= placeCount() ? chosen_[place - 1] : 0;
}

QStringList PlaceChoices::summary(const QStringList& captions) const {
    QStringList lines;
    for (int k = 1; k <= captions.size(); ++k) {
        QString line = captions[k - 1] + QStringLiteral(": ");
        for (int n = 1; n <= placeCount(); ++n)
            if (option(n) == k) line += QString::number(n) + QStringLiteral(", ");
        // Works for both endings, as ": " and ", " are two characters each: "noun: 1, 3, " becomes
        // "noun: 1, 3", and "noun: " becomes "noun".
        line.chop(2);
        lines.append(line);
    }
    return lines;
}

QStringList PlaceChoices::initialSummary(const QStringList& captions) {
    QStringList lines;
    for (const QString& caption : captions)
        lines.append(caption + QStringLiteral(": "));
    return lines;
}

// For place 2 in "1 - б\r\n2 - а" the number is found at position 8, counted from 1; the scan goes
// on behind it, over the blanks and the dash, and returns "а".
QChar PlaceChoices::keyLetter(const QString& answear, int place) {
    const int found = FindToken(QString::number(place), answear, TokenSet::Digits);
    if (found == 0) return QChar();
    qsizetype i = found - 1 + QString::number(place).size();
    while (i < answear.size() && isSpace(answear[i]))
        ++i;
    if (i >= answear.size() || answear[i] != kNoOption) return QChar();
    ++i;
    while (i < answear.size() && isSpace(answear[i]))
        ++i;
    // A line that ends after its dash names no letter, which grade() treats like a place the key
    // does not list.
    if (i >= answear.size() || answear[i] == QLatin1Char('\r') || answear[i] == QLatin1Char('\n'))
        return QChar();
    return answear[i];
}

PlaceChoices::Result PlaceChoices::grade(const QString& answear) const {
    Result result;
    AllOrNothingGrade grade;
    result.key.append(answear);
    for (int n = 1; n <= placeCount(); ++n) {
        const QChar given = option(n) == 0 ? kNoOption : ChoiceOptions::letter(option(n));
        const QChar wanted = keyLetter(answear, n);
        result.pupil.append(QString::number(n) + QStringLiteral(" - "));
        // With "б" given and "а" in the key the line reads "1 - б а", "б" struck out and "а"
        // marked missing. With nothing chosen it reads "1 - а". If the key has no letter, whatever
        // was given is struck out, even the dash, and counts as a difference.
        if (!wanted.isNull() && SameWord(QString(given), QString(wanted))) {
            result.pupil.append(QString(given));
        } else if (given == kNoOption && !wanted.isNull()) {
            grade.difference();
            result.pupil.append(QString(wanted), RunStyle::Missing);
        } else {
            grade.difference();
            result.pupil.append(QString(given), RunStyle::StruckOut);
            if (!wanted.isNull()) result.pupil.append(QLatin1Char(' ') + wanted, RunStyle::Missing);
        }
        result.pupil.append(QStringLiteral("\n"));
    }
    result.grade = grade.grade();
    return result;
}

}  // namespace tavolin
