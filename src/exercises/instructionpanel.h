#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "exercises/instruction.h"

class QTextEdit;
class QWidget;

namespace tavolin {

// The look the exercises share: the course font at 12 pt (16 pixels on the
// 800 x 600 canvas), the panel colour and the colour of marks.
inline constexpr int kExerciseFontPixels = 16;
// A narrow text margin, so that the lines fit the height the panel is given.
inline constexpr int kExerciseDocumentMargin = 2;
QFont exerciseFont();
QColor panelColour();  // 228, 228, 228
QColor markColour();   // 0, 0, 240
QString panelStyleSheet();
// Gives a text panel the panel colour by its palette (and drops any style
// sheet): panels are rebuilt for every exercise, and a palette costs the
// style no cached pictures.
void paintPanel(QWidget* panel);

// A record text with the line breaks an editor holds: one "\n" for every
// CR LF, CR or LF, so that offsets into it are positions in the editor.
QString editorText(const QString& recordText);

// Where and how a type places the instruction panel.
struct PanelLayout {
    int top = 100;
    bool verticalScrollBar = true;
    int cap = 0;  // the highest the panel may grow; 0: no cap
};

// LoadInstruction on screen: formats the instruction panel (RichEdit1) with
// the Task text, the bold italic instruction and the raised numbers, sizes
// it to its laid-out lines and shows it. Returns the panel's height.
int loadInstructionPanel(QTextEdit* panel, const QString& task, const InstructionStyle& style,
                         const PanelLayout& layout);

// Returns the panel to its neutral state: empty, regular black, no scroll
// bars. Whether it is shown stays the course window's business.
void resetInstructionPanel(QTextEdit* panel);

// Lines of the panel's text as laid out at `width` pixels (wrapped lines
// count); 0 for an empty text.
int laidOutLines(QTextEdit* panel, int width);

}  // namespace tavolin
