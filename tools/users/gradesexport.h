#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "shell/userregister.h"

namespace tavolin::users {

using PupilResults = UserRegister::PupilResults;

// How much a pupil's record holds: grades of exercises and control items,
// and dictations written.
struct PupilTally {
    int grades = 0;
    int dictations = 0;
};
PupilTally tally(const PupilResults& pupil);

// Every pupil's results as CSV for a spreadsheet (UTF-8 with a byte-order
// mark, CRLF): a header, then one row per grade and per dictation written
// (login, kind, sub-part, topic, number, grade); a pupil with no results gets
// one row with the login alone. The password field is never read into it.
QByteArray gradesCsv(const QVector<PupilResults>& pupils);

// Writes gradesCsv beside `path` and renames it into place; false with the
// reason when it cannot (an old file then stays as it was).
bool writeGradesCsv(const QVector<PupilResults>& pupils, const QString& path,
                    QString* error = nullptr);

}  // namespace tavolin::users
