#include "platform/plainbmp.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tavolin {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kMaxSide = 16384;

std::uint32_t le32(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return std::uint16_t(p[0] | p[1] << 8);
}

// A stored pixel is blue, green, red; an RGB32 pixel is the same three bytes
// with 0xff after them (little-endian), so all but the row's last pixel are a
// four-byte load with the fourth byte set. The last one is read byte by byte,
// so as not to read past the end of the file.
void copyRow(const unsigned char* source, QRgb* target, int width) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    for (int x = 0; x + 1 < width; ++x, source += 3) {
        std::uint32_t pixel;
        std::memcpy(&pixel, source, sizeof pixel);
        target[x] = pixel | 0xff000000u;
    }
    target[width - 1] = 0xff000000u | QRgb(source[2]) << 16 | QRgb(source[1]) << 8 | source[0];
}

}  // namespace

QImage readPlainBmp(const QByteArray& file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || !file.startsWith("BM")) return {};
    const std::uint32_t dataOffset = le32(file, 10);
    const auto width = std::int32_t(le32(file, 18));
    const auto height = std::int32_t(le32(file, 22));
    if (le32(file, 14) != kInfoHeaderSize || le16(file, 26) != 1 || le16(file, 28) != 24 ||
        le32(file, 30) != 0)
        return {};
    if (width <= 0 || width > kMaxSide || height == 0 || std::abs(height) > kMaxSide) return {};
    const int rows = std::abs(height);
    const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
    if (dataOffset < kFileHeaderSize + kInfoHeaderSize ||
        qint64(dataOffset) + stride * rows > file.size())
        return {};

    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const auto* data = reinterpret_cast<const unsigned char*>(file.constData()) + dataOffset;
    const bool bottomUp = height > 0;
    for (int y = 0; y < rows; ++y) {
        const int sourceRow = bottomUp ? rows - 1 - y : y;
        copyRow(data + stride * sourceRow, reinterpret_cast<QRgb*>(image.scanLine(y)), width);
    }
    return image;
}

}  // namespace tavolin
