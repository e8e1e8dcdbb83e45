#pragma once

#include <QCursor>
#include <QString>
#include <optional>

namespace tavolin {

// Reads a mouse pointer file (the cursor container: a directory of images,
// each with its hot spot) and gives its first image as a pointer. PNG
// images are read directly, others through the image plugins. Nothing when
// the file is missing or cannot be read.
std::optional<QCursor> readCursorFile(const QString& fileName);

}  // namespace tavolin
