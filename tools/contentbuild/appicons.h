#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The desktop icons of the course and of the teacher console, drawn at the
// sizes of the hicolor icon theme.
namespace tavolin::contentbuild {

// The sizes written, in pixels (square).
QList<int> appIconSizes();

// "tavolin" (an open book with the Buryat letters) or "tavolin-teacher" (a
// class board with marks); null for another name.
QImage drawAppIcon(const QString& name, int size);

// Writes DIR/hicolor/NxN/apps/NAME.png for both icons at every size;
// returns the files written. Throws BuildError when one cannot be written.
QStringList writeAppIcons(const QString& dir);

}  // namespace tavolin::contentbuild
