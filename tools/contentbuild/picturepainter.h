#pragma once

#include <QImage>

#include "picturespec.h"

namespace tavolin::contentbuild {

// Draws one picture of the list. `backdrop` is what lies behind it, already
// at the picture's size (a colour fill or part of an earlier picture).
QImage paintPicture(const PictureSpec& spec, const QImage& backdrop);

// The pictures of each kind (one file each).
QImage paintButton(const PictureSpec& spec, const QImage& backdrop);
QImage paintGlyph(const PictureSpec& spec, const QImage& backdrop);
QImage paintDialog(const PictureSpec& spec);
QImage paintScene(const PictureSpec& spec);
QImage paintBackground(const PictureSpec& spec);
QImage paintArea(const PictureSpec& spec, const QImage& backdrop);
QImage paintBoard(const PictureSpec& spec);
QImage paintPanel(const PictureSpec& spec, const QImage& backdrop);

// The "box", "field", "label" and "mark" lines, drawn over the picture.
void paintElements(QImage& image, const PictureSpec& spec);

// Emoji of the "decor" lines, drawn over a finished picture.
void paintDecor(QImage& image, const PictureSpec& spec);

}  // namespace tavolin::contentbuild
