/*
 * Tests readPlainBmp(), a decoder for plain 24-bit uncompressed BMP data that returns a null image
 * for other input. Files are built byte by byte from a known pattern, so row order, header size
 * and compression can be chosen freely. Accepted files are compared with both the source pattern
 * and Qt's own decoder; the refused ones are variations with one property changed, or data of
 * another kind.
 */
#include "platform/plainbmp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

using namespace tavolin;

namespace {

// A picture whose every pixel differs from its neighbours, so a row read
// from the wrong place, a shifted pixel or swapped channels all show.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256));
    return image;
}

// A 24-bit BMP written field by field: height < 0 stores the rows top down.
QByteArray bmp24(const QImage& image, bool topDown, int infoSize = 40, int compression = 0) {
    const int width = image.width();
    const int rows = image.height();
    // BMP rows are padded to a multiple of 4 bytes. Width 3 needs 9 bytes and gets (9 + 3) / 4 * 4
    // = 12; width 4 needs 12 and stays at 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    const int offset = 14 + infoSize;
    // Zero filling covers the row padding and the header fields not set below, including the extra
    // bytes of a longer info header.
    QByteArray bytes(offset + stride * rows, '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, quint32(bytes.size()));
    put32(10, quint32(offset));
    put32(14, quint32(infoSize));
    put32(18, quint32(width));
    // A negative height marks top-down rows: 7 rows are stored as -7, which the cast turns into
    // the two's complement 0xfffffff9.
    put32(22, quint32(topDown ? -rows : rows));
    put16(26, 1);
    put16(28, 24);
    put32(30, quint32(compression));
    put32(34, quint32(stride * rows));
    for (int y = 0; y < rows; ++y) {
        // Bottom-up files begin with the last picture row. With width 1 and 3 rows, y = 0 lands at
        // 54 + 4 * 2 = 62, and y = 2 at 54.
        char* row = bytes.data() + offset + stride * (topDown ? y : rows - 1 - y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // BMP stores the channels as blue, green, red.
            row[3 * x] = char(qBlue(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qRed(pixel));
        }
    }
    return bytes;
}

QImage readByQt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    // Converted to the format readPlainBmp() returns, so the comparison is about pixels and not
    // about the format Qt chose.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

struct Size {
    int width;
    int height;
    bool topDown;
};

class PlainBmpSizes : public ::testing::TestWithParam<Size> {};

}  // namespace

// Every row padding (widths 1 to 4 leave 1, 2, 3 and 0 bytes) in both row orders.
TEST_P(PlainBmpSizes, DecodesAsTheGeneralDecoderDoes) {
    const Size size = GetParam();
    const QImage original = pattern(size.width, size.height);
    const QByteArray file = bmp24(original, size.topDown);

    const QImage plain = readPlainBmp(file);

    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.format(), QImage::Format_RGB32);
    EXPECT_EQ(plain, original);
    EXPECT_EQ(plain, readByQt(file));
}

INSTANTIATE_TEST_SUITE_P(Paddings, PlainBmpSizes,
                         ::testing::Values(Size{1, 1, false}, Size{1, 3, false}, Size{2, 5, false},
                                           Size{3, 4, false}, Size{4, 2, false}, Size{5, 7, true},
                                           Size{7, 3, true}, Size{400, 300, false}));

TEST(PlainBmp, LeavesOtherKindsToTheGeneralDecoder) {
    const QImage original = pattern(6, 4);
    QByteArray paletted;
    {
        QBuffer buffer(&paletted);
        buffer.open(QIODevice::WriteOnly);
        original.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
    }
    const QByteArray plain = bmp24(original, false);
    QByteArray truncated = plain;
    // With width 6 a row is 18 bytes plus 2 of padding, so the lost byte is padding. No pixel is
    // missing, but the file is still refused.
    truncated.chop(1);
    QByteArray hugeWidth = plain;
    // Three bytes per pixel at this width exceed a signed 32-bit integer, so a stride computed in
    // int would overflow before any size check.
    qToLittleEndian(quint32(1 << 30), hugeWidth.data() + 18);
    QByteArray offsetPastEnd = plain;
    // Adding even one byte to this offset overflows a signed 32-bit integer.
    qToLittleEndian(quint32(0x7fffffff), offsetPastEnd.data() + 10);

    const QByteArray cases[] = {paletted,
                                bmp24(original, false, 124),    // a version 5 header
                                bmp24(original, false, 40, 3),  // bit fields
                                truncated,
                                hugeWidth,
                                offsetPastEnd,
                                plain.left(20),
                                QByteArray("GIF89a"),
                                {}};
    for (const QByteArray& file : cases)
        EXPECT_TRUE(readPlainBmp(file).isNull());
}
