/*
 * Converts between a Record and its fixed-size block: the code in byte 0, the text length in bytes
 * in byte 1, then the encoded text, with zeros filling the rest.
 */
#include "classroom/record.h"

#include <QStringView>

#include "platform/textcodec.h"

namespace tavolin::classroom {

QByteArray courseBytes(const QString& text) {
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one '?' for the whole pair
            printable.append(QLatin1Char('?'));
        } else {
            printable.append(text::canEncode(c) ? c : QLatin1Char('?'));
        }
    }
    // The fallback has one '?' for each character of the cleaned text.
    return text::encode(printable).value_or(QByteArray(printable.size(), '?'));
}

QByteArray encodeRecord(quint8 code, const QString& text) {
    // Cut after encoding, because the limit counts bytes, not characters; longer text loses its
    // end.
    const QByteArray bytes = courseBytes(text).left(kRecordTextSize);
    QByteArray record(kRecordSize, '\0');
    record[0] = static_cast<char>(code);
    record[1] = static_cast<char>(bytes.size());
    record.replace(2, bytes.size(), bytes);
    return record;
}

std::optional<Record> decodeRecord(QByteArrayView bytes) {
    if (bytes.size() != kRecordSize) return std::nullopt;
    // Read as unsigned, since a plain char may be signed: 200 would otherwise become -56 and pass
    // the check below.
    const int length = static_cast<quint8>(bytes[1]);
    if (length > kRecordTextSize) return std::nullopt;
    Record record;
    record.code = static_cast<quint8>(bytes[0]);
    record.text = text::decode(bytes.sliced(2, length).toByteArray());
    return record;
}

}  // namespace tavolin::classroom
