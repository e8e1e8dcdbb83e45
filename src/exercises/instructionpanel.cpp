/*
 * Formats, measures and sizes the instruction panel, and supplies the fonts, colours and
 * line-break form used with it. loadInstructionPanel resets the widget, fills it with the parsed
 * text, applies the formats from general to special and only then counts lines, because the height
 * depends on how the formatted text wraps. The height it returns lets the caller place its own
 * widgets below.
 */
#include "exercises/instructionpanel.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/fonts.h"

namespace tavolin {

namespace {

// 70 + 660 leaves another 70 pixels on the right of the 800-pixel canvas.
constexpr int kPanelLeft = 70;
constexpr int kPanelWidth = 660;
// 7 pt raised by 3 pt, in pixels of the canvas.
constexpr int kRaisedPixels = 9;
// Qt takes the offset as a percentage of the font's height, so 4 pixels of 9 become about 44.4.
constexpr qreal kRaisedOffsetPercent = 4.0 * 100 / kRaisedPixels;

QTextCharFormat plainFormat() {
    QTextCharFormat format;
    format.setFont(exerciseFont());
    format.setForeground(Qt::black);
    return format;
}

// Merges instead of replacing: properties that `how` does not set survive, so bold italic stays on
// a number that is raised afterwards.
void format(QTextEdit* panel, int start, int length, const QTextCharFormat& how) {
    QTextCursor cursor(panel->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(how);
}

// Hides the panel first, so that the steps up to the final size are not seen. The old height is
// kept for now, as the new one depends on the text.
void prepare(QTextEdit* panel, const PanelLayout& layout) {
    panel->hide();
    panel->clear();
    panel->setGeometry(kPanelLeft, layout.top, kPanelWidth, panel->height());
    paintPanel(panel);
    panel->setReadOnly(true);
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setVerticalScrollBarPolicy(layout.verticalScrollBar ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    panel->setFont(exerciseFont());
    panel->setCurrentCharFormat(plainFormat());
    panel->document()->setDocumentMargin(kExerciseDocumentMargin);
}

}  // namespace

QFont exerciseFont() {
    return courseFont(kExerciseFontPixels);
}

QColor panelColour() {
    return QColor(228, 228, 228);
}

QColor markColour() {
    return QColor(0, 0, 240);
}

void paintPanel(QWidget* panel) {
    // A style sheet would take precedence over the palette set below.
    if (!panel->styleSheet().isEmpty()) panel->setStyleSheet(QString());
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Base, panelColour());
    palette.setColor(QPalette::Window, panelColour());
    panel->setPalette(palette);
}

QString panelStyleSheet() {
    return QStringLiteral("QTextEdit{background:rgb(228,228,228);}");
}

QString editorText(const QString& recordText) {
    QString text = recordText;
    // The pair has to go first; replacing single CRs before it would turn each CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int laidOutLines(QTextEdit* panel, int width) {
    QTextDocument* document = panel->document();
    if (document->isEmpty()) return 0;
    document->setTextWidth(width);
    // Asking for the size forces the layout to finish; line counts read before that could be too
    // low.
    document->documentLayout()->documentSize();  // lays the whole text out
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    return lines;
}

int loadInstructionPanel(QTextEdit* panel, const QString& task, const InstructionStyle& style,
                         const PanelLayout& layout) {
    prepare(panel, layout);
    const InstructionText text = LoadInstruction(editorText(task), style);
    panel->setPlainText(text.text);
    // The whole text gets the plain format first, then the bold part and the raised numbers are
    // laid over it. In another order the plain font would undo them.
    format(panel, 0, int(text.text.size()), plainFormat());
    QTextCharFormat boldItalic;
    boldItalic.setFontWeight(QFont::Bold);
    boldItalic.setFontItalic(true);
    format(panel, 0, text.boldLength, boldItalic);
    QTextCharFormat raised;
    raised.setProperty(QTextFormat::FontPixelSize, kRaisedPixels);
    raised.setBaselineOffset(kRaisedOffsetPercent);
    for (const InstructionText::Span& span : text.raised)
        format(panel, span.start, span.length, raised);

    // Measured at the width the panel will have, after the formatting, since bold and small
    // characters change where lines wrap. An empty text counts 0 lines and gives a panel 5 pixels
    // high.
    const int lines = text.text.isEmpty() ? 0 : laidOutLines(panel, kPanelWidth);
    const int height = InstructionText::panelHeight(kExerciseFontPixels, lines, layout.cap);
    panel->setGeometry(kPanelLeft, layout.top, kPanelWidth, height);
    panel->moveCursor(QTextCursor::Start);
    panel->show();
    panel->repaint();
    return height;
}

// Leaves geometry, palette and visibility as they are; prepare sets the first two again for the
// next exercise.
void resetInstructionPanel(QTextEdit* panel) {
    panel->clear();
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setFont(exerciseFont());
    panel->setCurrentCharFormat(plainFormat());
}

}  // namespace tavolin
