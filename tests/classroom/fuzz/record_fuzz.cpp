// libFuzzer target of the classroom record reader: whatever a peer sends must
// be read without a crash, and a record that is read must write back to the
// same bytes. Also feeds any text to the writer, which must always give one
// record of 102 bytes. Built with -DTAVOLIN_FUZZ=ON and clang.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "classroom/record.h"

using namespace tavolin::classroom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const auto record = decodeRecord(bytes)) {
        const int length = static_cast<uint8_t>(bytes[1]);
        QByteArray expected = bytes.left(2 + length);
        expected.append(QByteArray(kRecordTextSize - length, '\0'));
        if (encodeRecord(record->code, record->text) != expected) __builtin_trap();
    }

    const QByteArray written = encodeRecord(size ? data[0] : 0, QString::fromUtf8(bytes));
    if (written.size() != kRecordSize || static_cast<uint8_t>(written[1]) > kRecordTextSize) {
        __builtin_trap();
    }
    if (!decodeRecord(written)) __builtin_trap();
    return 0;
}
