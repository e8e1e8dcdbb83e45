/*
 * Turns a course text file into a list of its lines, from raw bytes or from a path. A failed
 * resolve or read gives nullopt, and the error text comes from the step that failed.
 */
#include "greetings/courselines.h"

#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin::greetings {

namespace {

QStringList splitLines(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a line end splits into one empty part too many; an empty line in the middle
    // stays.
    if (lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    return lines;
}

}  // namespace

QStringList splitCourseLines(const QByteArray& bytes) {
    return splitLines(text::decode(bytes));
}

std::optional<QStringList> readCourseLines(const QString& coursePath, QString* error) {
    const auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file) return std::nullopt;
    return readCourseLinesFrom(*file, error);
}

std::optional<QStringList> readCourseLinesFrom(const QString& file, QString* error) {
    const auto bytes = coursefile::read(file, coursefile::kTextLimit, error);
    if (!bytes) return std::nullopt;
    return splitLines(text::decodeEditable(*bytes));
}

}  // namespace tavolin::greetings
