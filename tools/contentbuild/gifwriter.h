#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavolin::contentbuild {

// Encodes a picture as a GIF89a file of one frame with a 256-colour palette
// (pictures of more colours are dithered onto a colour cube). Qt reads GIF
// but cannot write it; the course's person pictures are GIF files.
QByteArray encodeGif(const QImage& image);

// Writes encodeGif(image) to `file`; false when the file cannot be written.
bool saveGif(const QImage& image, const QString& file);

}  // namespace tavolin::contentbuild
