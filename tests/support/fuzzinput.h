#pragma once

// Splits a fuzzer's bytes into the text fields of a record: the first byte
// chooses what is read, the rest is cut at every byte 0x01 into fields, each
// decoded from the course code page. Fields that are not there are empty.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "platform/textcodec.h"

namespace tavolin::fuzz {

struct Input {
    int selector = 0;
    QStringList fields;
    QString field(int n) const { return n < fields.size() ? fields[n] : QString(); }
    int number(int n, int limit) const {
        const QString text = field(n);
        int value = 0;
        for (QChar c : text)
            value = (value * 31 + c.unicode()) % (limit > 0 ? limit : 1);
        return value;
    }
};

inline Input split(const uint8_t* data, size_t size, int fieldCount) {
    Input input;
    if (size == 0) return input;
    input.selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QList<QByteArray> parts = bytes.split('\x01');
    for (int i = 0; i < fieldCount; ++i)
        input.fields << (i < parts.size() ? text::decode(parts[i]) : QString());
    return input;
}

}  // namespace tavolin::fuzz
