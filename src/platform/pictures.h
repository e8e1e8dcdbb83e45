#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace tavolin {

// Loads a BMP, JPEG or GIF picture of the program folder (course path, see
// ContentPaths). A missing or damaged file gives a null pixmap and says why
// in `error`; it never throws. Decoded pictures are kept by file (a file
// changed since is read again), so showing a picture again costs no decoding.
QPixmap loadPicture(const QString& coursePath, QString* error = nullptr);

// The course paths that loadPicture() could not read during this run, each
// once, in order; the check of a content folder reads them.
QStringList picturesNotLoaded();
void forgetPicturesNotLoaded();

}  // namespace tavolin
