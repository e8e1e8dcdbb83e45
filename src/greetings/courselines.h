#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin::greetings {

// The lines of a course text file (code page 1251 with the Buryat letters):
// split at line ends ("\r\n" or "\n"); a final line end starts no extra line.
QStringList splitCourseLines(const QByteArray& bytes);

// Reads a course text file given as a course path ("./images/amar/y/2/id.txt").
// nullopt, with `error` saying why, when it is missing or cannot be read.
std::optional<QStringList> readCourseLines(const QString& coursePath, QString* error = nullptr);

// The same for a file given by its absolute name.
std::optional<QStringList> readCourseLinesFrom(const QString& file, QString* error = nullptr);

}  // namespace tavolin::greetings
