/*
 * Turns the bytes of a course text file into lines. readCourseLines resolves a course path, then
 * passes the absolute name to readCourseLinesFrom, which reads the file and leaves the splitting
 * to splitCourseLines.
 */
#include "greetings/courselines.h"

#include <QFile>

#include "platform/contentpaths.h"
#include "platform/textcodec.h"

namespace tavolin::greetings {

QStringList splitCourseLines(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QStringList lines = text::decode(bytes).split(QLatin1Char('\n'));
    // "a\r\n\r\nb\r\n" splits into four parts, the last one empty; dropping it leaves three lines,
    // and the blank line in the middle stays.
    if (lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    return lines;
}

std::optional<QStringList> readCourseLines(const QString& coursePath, QString* error) {
    const auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file) return std::nullopt;
    return readCourseLinesFrom(*file, error);
}

std::optional<QStringList> readCourseLinesFrom(const QString& file, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return std::nullopt;
    }
    // An empty file gives an empty list, which callers can tell apart from the nullopt of a failed
    // open.
    return splitCourseLines(in.readAll());
}

}  // namespace tavolin::greetings
