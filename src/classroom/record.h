#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tavolin::classroom {

// One record of the classroom link, the same in both directions over TCP:
// byte 0 the code, byte 1 the text length L (0..100), then 100 bytes of which
// the first L are the text in the course code page; the rest are zeros.
inline constexpr int kRecordSize = 102;
inline constexpr int kRecordTextSize = 100;

// Codes the pupil sends (binary values).
enum ReportCode : quint8 {
    kHiCode = 1,             // "hi", answering a teacher's "srvhello"
    kByeCode = 2,            // "bye", when the program ends
    kGradeCode = 3,          // an exercise or control item was checked
    kScreenCode = 5,         // the screen the pupil entered
    kLoginCode = 6,          // the signed-in pupil's login
    kControlAverageCode = 7  // the average of a control test
};

// Codes the teacher sends (the characters '3', '4', '5').
enum TeacherCode : quint8 {
    kTeacherHereCode = '3',
    kLinkEndCode = '4',
    kMessageCode = '5',
};

struct Record {
    quint8 code = 0;
    QString text;
};

// The text in the course code page. A character without a byte there becomes
// '?' (one per character, also for characters outside the BMP): a report is
// never dropped for one odd letter.
QByteArray courseBytes(const QString& text);

// The 102 bytes of a record; the text is cut to its first 100 bytes.
QByteArray encodeRecord(quint8 code, const QString& text);

// Reads one record. Anything but exactly 102 bytes, or a length byte above
// 100, is not a record.
std::optional<Record> decodeRecord(QByteArrayView bytes);

}  // namespace tavolin::classroom
