/*
 * Loads the whole file into memory, checks the container header and the first 16-byte directory
 * entry, then decodes the picture and attaches the hot spot read from that entry. Each failure on
 * the way, from a file that does not open to an image that does not decode, ends in nullopt.
 */
#include "greetings/colouring/cursorfile.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace tavolin {

std::optional<QCursor> readCursorFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    constexpr int kHeader = 6, kEntry = 16;
    if (bytes.size() < kHeader + kEntry) return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint16 type = qFromLittleEndian<quint16>(data + 2);
    const quint16 count = qFromLittleEndian<quint16>(data + 4);
    if (type != 2 || count == 0) return std::nullopt;
    const uchar* entry = data + kHeader;
    const int hotX = qFromLittleEndian<quint16>(entry + 4);
    const int hotY = qFromLittleEndian<quint16>(entry + 6);
    const quint32 size = qFromLittleEndian<quint32>(entry + 8);
    const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
    // The offset is tested first so that the subtraction cannot go below zero; a 32-bit offset +
    // size could wrap round. With 1000 bytes and offset 900, size 100 passes and 101 does not.
    if (offset > static_cast<quint32>(bytes.size()) || size > bytes.size() - offset)
        return std::nullopt;
    QImage image;
    const QByteArray payload = bytes.mid(offset, size);
    // A PNG payload is a complete picture by itself. Other payloads depend on the directory around
    // them, so the plugin gets the whole container.
    if (payload.startsWith("\x89PNG"))
        image.loadFromData(payload, "PNG");
    else
        image.loadFromData(bytes, "CUR");
    if (image.isNull()) return std::nullopt;
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace tavolin
