/*
 * Turns a record's Task text into the text a panel shows, plus the offsets of its bold part and
 * raised numbers. LoadInstruction trims the end, takes out the "&" and then the stars, and
 * corrects the offsets found so far after each removal. The line count comes last, from the
 * finished text.
 */
#include "exercises/instruction.h"

#include <cstdlib>

namespace tavolin {

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Counts CR LF as one break, so "a\r\nb" has two lines, as has "a\rb".
int countLines(const QString& text) {
    if (text.isEmpty()) return 0;
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else if (text[i] == QLatin1Char('\n')) {
            ++lines;
        }
    }
    return lines;
}

}  // namespace

qsizetype findNumberMark(const QString& text, int n) {
    const QString mark = QLatin1Char('*') + QString::number(n);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(mark, from);
        if (at < 0) return -1;
        const qsizetype after = at + mark.size();
        if (after >= text.size() || !text[after].isDigit()) return at;
        // A rejected hit only moves the search on: in "*12 *1" the mark for 1 is found at offset
        // 4.
        from = at + 1;
    }
}

QString trimTrailingLines(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isLineBreak(text[end - 1]))
        --end;
    return text.left(end);
}

int InstructionText::panelHeight(int fontHeight, int lines, int cap) {
    const int h = std::abs(fontHeight);
    // Integer division throughout: 16 pixels and 3 lines give (16 + 5) * 3 + 5 = 68, and 0 lines
    // still give 5.
    const int height = (h + h / 3) * lines + h / 3;
    return cap > 0 && height > cap ? cap : height;
}

InstructionText LoadInstruction(const QString& task, const InstructionStyle& style) {
    InstructionText out;
    out.text = trimTrailingLines(task);
    const qsizetype amp = style.splitAtAmpersand ? out.text.indexOf(QLatin1Char('&')) : -1;
    if (amp >= 0) {
        out.text.remove(amp, 1);
        out.boldLength = static_cast<int>(amp);
    } else {
        out.boldLength = static_cast<int>(out.text.size());
    }
    // "ab*1 cd*2" becomes "ab1 cd2" with spans at 2 and 6. Numbers may stand out of order in the
    // text, so a removed star also shifts the earlier found spans that lie behind it. The spans
    // stay in number order, on which MarkedText::parse relies.
    for (int n = 1; style.raiseNumbers; ++n) {
        const qsizetype at = findNumberMark(out.text, n);
        if (at < 0) break;
        out.text.remove(at, 1);
        if (at < out.boldLength) --out.boldLength;
        for (InstructionText::Span& span : out.raised) {
            if (span.start > at) --span.start;
        }
        out.raised.append({static_cast<int>(at), static_cast<int>(QString::number(n).size())});
    }
    out.lineCount = countLines(out.text);
    return out;
}

}  // namespace tavolin
