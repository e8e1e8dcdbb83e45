#pragma once

#include <QByteArray>
#include <QImage>

namespace tavolin {

// Decodes the commonest kind of BMP, uncompressed 24 bits a pixel with the
// plain 40-byte header (the kind the course's backgrounds are), straight into
// an RGB32 image: a copy a row instead of a general decoder's work a pixel,
// which is most of the time the intro takes to appear. Any other kind, or a
// file whose sizes do not add up, gives a null image, and the caller uses the
// general decoder.
QImage readPlainBmp(const QByteArray& file);

}  // namespace tavolin
