#pragma once

#include <QImage>

#include "picturedesc.h"

namespace tavolin::contentbuild {

// Draws one picture of the list. `backdrop` is what lies behind it, already
// at the picture's size (a colour fill or part of an earlier picture).
QImage paintPicture(const PictureDesc& desc, const QImage& backdrop);

// The pictures of each kind (one file each).
QImage paintButton(const PictureDesc& desc, const QImage& backdrop);
QImage paintGlyph(const PictureDesc& desc, const QImage& backdrop);
QImage paintDialog(const PictureDesc& desc);
QImage paintScene(const PictureDesc& desc);
QImage paintBackground(const PictureDesc& desc);
QImage paintArea(const PictureDesc& desc, const QImage& backdrop);
QImage paintBoard(const PictureDesc& desc);
QImage paintPanel(const PictureDesc& desc, const QImage& backdrop);
QImage paintPortrait(const PictureDesc& desc);
// A game drawing of `subject`, the part at `spot` (default 0,0) of `size`.
QImage paintSketch(const PictureDesc& desc);

// The "box", "field", "label" and "mark" lines, drawn over the picture.
void paintElements(QImage& image, const PictureDesc& desc);

// Emoji of the "decor" lines, drawn over a finished picture.
void paintDecor(QImage& image, const PictureDesc& desc);

}  // namespace tavolin::contentbuild
