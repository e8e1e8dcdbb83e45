/*
 * Converts between QString and the one-byte course code page. Both directions rest on a pair of
 * inverse lookups, byteToChar and charToByte, which split the page alike: ASCII, the 64 entries of
 * kHighTable and the unbroken run А..я. The reverse hash is built from kHighTable, so an edit
 * there reaches both. The encoding functions differ in how they meet a character without a byte:
 * encode gives up, encodeReplacing writes "?".
 */
#include "platform/textcodec.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace tavolin::text {
namespace {

// Code page 1251, bytes 0x80..0xBF, with the six Buryat letters in place of
// Ћ ћ Є є Ї ї (0x8E 0x9E 0xAA 0xBA 0xAF 0xBF). 0xC0..0xFF are А..я.
constexpr std::array<char16_t, 64> kHighTable = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x04BA, 0x040F,  // 88 (8E: Һ)
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x04BB, 0x045F,  // 98 (9E: һ)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x04E8, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x04AE,  // A8 (AA: Ө, AF: Ү)
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x04E9, 0x00BB, 0x0458, 0x0405, 0x0455, 0x04AF,  // B8 (BA: ө, BF: ү)
};

char16_t byteToChar(unsigned char b) {
    if (b < 0x80) return b;
    // The top 64 bytes follow Unicode order, so an offset is enough: 0xE0 gives 0x0410 + 0x20 =
    // 0x0430, а.
    if (b >= 0xC0) return char16_t(0x0410 + (b - 0xC0));
    return kHighTable[b - 0x80];
}

// Built once, on first use. The table's values must stay distinct: insert() keeps the last byte
// for a repeated character, so the earlier byte would no longer survive decoding and encoding.
const QHash<char16_t, unsigned char>& highReverse() {
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int i = 0; i < 64; ++i)
            t.insert(kHighTable[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

std::optional<unsigned char> charToByte(char16_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    auto it = highReverse().constFind(c);
    if (it == highReverse().constEnd()) return std::nullopt;
    return *it;
}

}  // namespace

QString decode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char b : bytes)
        *dst++ = QChar(byteToChar(static_cast<unsigned char>(b)));
    return out;
}

QString decodeEditable(const QByteArray& bytes) {
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Mark)) return QString::fromUtf8(bytes.mid(utf8Mark.size()));
    // Pure ASCII reads the same either way, so the UTF-8 trial is left out for it.
    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
    if (beyondAscii) {
        // Stateless makes a sequence cut off at the end count as an error. Otherwise the decoder
        // would hold it back for a next chunk, and code page text whose only letter beyond ASCII
        // is its last byte could pass as UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        if (!utf8.hasError()) return decoded;
    }
    return decode(bytes);
}

std::optional<QByteArray> encode(const QString& text, QString* error) {
    // One QChar gives one byte, so the size is known beforehand; a failure drops the whole buffer,
    // never returning half a text.
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        auto b = charToByte(text[i].unicode());
        if (!b) {
            if (error) {
                *error = QStringLiteral(
                             "Знак «%1» (U+%2) на месте %3 не записывается в "
                             "кодировке курса.")
                             .arg(text.mid(i, text[i].isHighSurrogate() ? 2 : 1))
                             .arg(text[i].unicode(), 4, 16, QLatin1Char('0'))
                             .arg(i + 1);
            }
            return std::nullopt;
        }
        out[i] = static_cast<char>(*b);
    }
    return out;
}

bool canEncode(QChar c) {
    return charToByte(c.unicode()).has_value();
}

std::optional<QString> firstUnencodable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (canEncode(text[i])) continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        return text.mid(i, pair ? 2 : 1);
    }
    return std::nullopt;
}

QByteArray encodeReplacing(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = charToByte(text[i].unicode());
        out.append(b ? static_cast<char>(*b) : '?');
        // Skipping the second half of a surrogate pair gives one "?" rather than two; a lone
        // surrogate still gets its own.
        if (!b && text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

}  // namespace tavolin::text
