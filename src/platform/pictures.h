#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace tavolin {

// Loads a BMP, JPEG or GIF picture of the program folder (course path, see
// ContentPaths). A missing or damaged file gives a null pixmap and says why
// in `error`; it never throws.
QPixmap loadPicture(const QString& coursePath, QString* error = nullptr);

// The course paths that loadPicture() could not read during this run, each
// once, in order; the check of a content folder reads them.
QStringList picturesNotLoaded();
void forgetPicturesNotLoaded();

}  // namespace tavolin
