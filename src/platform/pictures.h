#pragma once

#include <QPixmap>
#include <QString>

namespace tavolin {

// Loads a BMP, JPEG or GIF picture of the program folder (course path, see
// ContentPaths). A missing or damaged file gives a null pixmap and says why
// in `error`; it never throws.
QPixmap loadPicture(const QString& coursePath, QString* error = nullptr);

}  // namespace tavolin
