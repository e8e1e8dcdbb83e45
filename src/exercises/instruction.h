#pragma once

#include <QList>
#include <QString>

namespace tavolin {

// A record text without the empty lines at its end and without a final line
// break: what the instruction panel and the answer editors show.
QString trimTrailingLines(const QString& text);

// Where the first "*N" of `text` stands that is not followed by another
// digit, so that "*1" is never taken out of "*12"; -1 when there is none.
qsizetype findNumberMark(const QString& text, int n);

// How a type lays out its instruction panel.
struct InstructionStyle {
    // Split at the first "&": bold italic before it, regular after it, the
    // mark removed. Off: the whole text is bold italic.
    bool splitAtAmpersand = true;
    // Turn "*1", "*2", ... (in order, stopping at the first missing number)
    // into small raised numbers without their stars.
    bool raiseNumbers = false;
};

// The instruction panel's content, ready to be formatted by a screen.
struct InstructionText {
    struct Span {
        int start = 0;  // offset into text
        int length = 0;
    };

    QString text;        // shown text, line breaks as in the record
    int boldLength = 0;  // text[0, boldLength) is bold italic, the rest regular
    QList<Span> raised;  // digits shown at 7 pt, raised by 3 pt
    int lineCount = 0;   // lines of text (0 for an empty text)

    // Panel height for a font `fontHeight` pixels high (16 for 12 pt at 96
    // dpi): L = h + trunc(h/3) per line plus trunc(h/3); `cap` > 0 limits it.
    // `lines` is the count the screen lays out (wrapped lines included).
    static int panelHeight(int fontHeight, int lines, int cap = 0);
};

// The parsing part of LoadInstruction: trims the Task text and finds what is
// bold and what is raised.
InstructionText LoadInstruction(const QString& task, const InstructionStyle& style);

}  // namespace tavolin
