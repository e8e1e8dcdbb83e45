#pragma once

#include <QByteArray>
#include <QString>

namespace tavolin::teacher {

class ClassModel;

// The session's results as CSV for a spreadsheet: UTF-8 with a byte-order
// mark, commas, CRLF, one row per grade (a pupil without grades gets one row
// of its own). Texts that came off the network are quoted as needed and never
// start like a formula.
QByteArray classCsv(const ClassModel& model);

// Writes classCsv to `path`; false with the reason when it cannot.
bool writeClassCsv(const ClassModel& model, const QString& path, QString* error = nullptr);

}  // namespace tavolin::teacher
