/*
 * Encodes a picture as a one-frame GIF in memory and writes the bytes to a file. encodeGif reduces
 * the picture to palette indexes, appends the headers and palette, and hands the indexes to
 * LzwEncoder. The encoder turns runs of pixels into codes of growing width, and CodeWriter packs
 * these into length-prefixed blocks at the end of the same byte array. The order of the appends is
 * the file format itself, and finish() has to come between the last code and the trailer.
 */
#include "gifwriter.h"

#include <QFile>
#include <unordered_map>

namespace tavolin::contentbuild {

namespace {

constexpr int kMaxCode = 4095;  // GIF codes have at most 12 bits

// GIF stores 16-bit numbers low byte first: 300 becomes 0x2c, 0x01. Higher bits are dropped, so
// sides must stay below 65536.
void putWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// Packs codes of varying width, low bits first, into sub-blocks of at most
// 255 bytes.
class CodeWriter {
  public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}

    void write(int code, int bits) {
        // At most 7 bits are left over from earlier calls and a code adds at most 12, so 32 bits
        // suffice. Code 256 at 9 bits sends out the byte 0x00 and leaves a single 1 bit waiting.
        accumulator_ |= static_cast<quint32>(code) << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            pushByte(static_cast<char>(accumulator_ & 0xff));
            accumulator_ >>= 8;
            filled_ -= 8;
        }
    }

    // Call once, after the last code: it pads the remaining bits with zeros to a full byte and
    // writes the block that is still open.
    void finish() {
        if (filled_ > 0) pushByte(static_cast<char>(accumulator_ & 0xff));
        flushBlock();
        out_.append('\0');  // block terminator
    }

  private:
    void pushByte(char byte) {
        block_.append(byte);
        if (block_.size() == 255) flushBlock();
    }
    void flushBlock() {
        // A block of length 0 would read as the terminator and end the pixel data early.
        if (block_.isEmpty()) return;
        out_.append(static_cast<char>(block_.size()));
        out_.append(block_);
        block_.clear();
    }

    QByteArray& out_;
    QByteArray block_;
    quint32 accumulator_ = 0;
    int filled_ = 0;
};

// LZW with 8-bit pixels: clear code 256, end code 257; the code width grows
// as the table fills and the table starts afresh when it is full.
class LzwEncoder {
  public:
    explicit LzwEncoder(CodeWriter& writer) : writer_(writer) {}

    void encode(const uchar* pixels, qsizetype count) {
        reset();
        output(kClear);
        if (count == 0) {
            output(kEnd);
            return;
        }
        int current = pixels[0];
        for (qsizetype i = 1; i < count; ++i) {
            const int pixel = pixels[i];
            // Joins the code of the run so far with the next pixel. A pixel takes exactly 8 bits,
            // so different pairs cannot share a key.
            const int key = (current << 8) | pixel;
            const auto found = table_.find(key);
            if (found != table_.end()) {
                current = found->second;
                continue;
            }
            output(current);
            current = pixel;
            // The clear code still goes out at the old width, because the decoder returns to 9
            // bits only after reading it. reset() must therefore follow output().
            if (nextCode_ >= kMaxCode) {
                output(kClear);
                reset();
            } else {
                table_.emplace(key, nextCode_++);
            }
        }
        // The loop writes a run only when a pixel breaks it, so the last run is still pending
        // here.
        output(current);
        output(kEnd);
    }

  private:
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;

    void reset() {
        table_.clear();
        nextCode_ = kEnd + 1;
        bits_ = 9;
        limit_ = 1 << bits_;
    }
    void output(int code) {
        writer_.write(code, bits_);
        // The width grows after the write, because the decoder learns each entry one code later.
        // When nextCode_ is 512, the current code still has 9 bits and the next one has 10.
        if (nextCode_ >= limit_ && code <= kMaxCode && bits_ < 12) limit_ = 1 << ++bits_;
    }

    CodeWriter& writer_;
    std::unordered_map<int, int> table_;
    int nextCode_ = kEnd + 1;
    int bits_ = 9;
    int limit_ = 512;
};

}  // namespace

QByteArray encodeGif(const QImage& image) {
    // Going through RGB32 first drops the alpha channel, so the palette holds opaque colours only
    // and the GIF has no transparency.
    const QImage indexed =
        image.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, Qt::AutoColor | Qt::DiffuseDither);
    QByteArray out("GIF89a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append(static_cast<char>(0xf7));  // global palette of 256 entries
    out.append('\0');                     // background colour index
    out.append('\0');                     // square pixels
    const QList<QRgb> colours = indexed.colorTable();
    // The header promises 256 entries, so a shorter colour table is filled up with black;
    // otherwise readers would take the following bytes for colours.
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(',');  // image descriptor
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append('\0');    // no local palette, not interlaced
    out.append('\x08');  // minimum code size
    QByteArray pixels;
    pixels.reserve(qsizetype(indexed.width()) * indexed.height());
    // Scan lines are padded to a multiple of 4 bytes: a row 5 pixels wide occupies 8. Copying only
    // the width keeps the padding out of the pixel stream.
    for (int y = 0; y < indexed.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
    CodeWriter writer(out);
    LzwEncoder(writer).encode(reinterpret_cast<const uchar*>(pixels.constData()), pixels.size());
    writer.finish();
    out.append(';');  // trailer
    return out;
}

// Opening truncates the file before anything is encoded, so earlier contents are gone even if the
// write then fails. A short write also counts as failure.
bool saveGif(const QImage& image, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = encodeGif(image);
    return out.write(bytes) == bytes.size();
}

}  // namespace tavolin::contentbuild
