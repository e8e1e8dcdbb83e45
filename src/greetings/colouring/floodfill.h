#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

namespace tavolin {

// Pure black, RGB(0, 0, 0), is the outline colour: it stops the fill. The
// palette's black is RGB(1, 0, 0), so a region painted black never becomes
// an outline.
bool isOutline(QRgb pixel);

// Fills the region around `start` with `colour`: every pixel reachable from
// it through left, right, up and down steps without crossing pure black,
// whatever colour the pixels had before. A start on the outline or outside
// the picture fills nothing. `image` must be Format_RGB32. Returns the number
// of pixels filled.
int floodFill(QImage& image, QPoint start, QRgb colour);

}  // namespace tavolin
