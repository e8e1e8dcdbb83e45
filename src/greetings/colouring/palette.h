#pragma once

#include <QRgb>
#include <QString>
#include <QVector>

namespace tavolin {

struct PaletteColour {
    QRgb rgb;
    QString name;  // shown as the swatch's hint and spoken on a double click
};

// The colouring game's 18 colours, number 1 first. Its black is RGB(1, 0, 0):
// pure black is kept for the outlines that stop a fill.
const QVector<PaletteColour>& colouringPalette();

// The season names of the four season buttons.
QString seasonName(int season);

}  // namespace tavolin
