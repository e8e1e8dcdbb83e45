/*
 * Turns the pupils' stored result strings into CSV rows, and counts the same entries for a tally.
 * Each pupil has four sub-parts, held in arrays indexed 0 to 3. The row builders parse one
 * sub-part's text at a time, gradesCsv joins their rows pupil by pupil, and the finished bytes go
 * to disk through writeFileSafely.
 */
#include "gradesexport.h"

#include <QStringList>

#include "classroom/reports.h"
#include "exercises/resultfield.h"
#include "platform/csvtext.h"
#include "platform/safewrite.h"

namespace tavolin::users {
namespace {

// The text "t5^/1;4/2;5^" in sub-part 1 gives two rows: topic 5, number 1, grade 4 and topic 5,
// number 2, grade 5. Text without grades gives no rows.
QStringList gradeRows(const QString& login, const QString& kind, int subPart,
                      const QString& field) {
    QStringList rows;
    for (const StoredGrade& g : ResultField::read(field)) {
        rows << csvRow(
            {csvTextField(login), kind, csvTextField(classroom::subPartReportName(subPart)),
             QString::number(g.topic), QString::number(g.exercise), QString::number(g.grade)});
    }
    return rows;
}

QStringList dictationRows(const QString& login, int subPart, const QString& field) {
    QStringList rows;
    for (int number : DictationField::read(field)) {
        // Topic and grade stay empty so that the row keeps the same six columns as a grade.
        rows << csvRow({csvTextField(login), QStringLiteral("диктант"),
                        csvTextField(classroom::subPartReportName(subPart)), QString(),
                        QString::number(number), QString()});
    }
    return rows;
}

}  // namespace

PupilTally tally(const PupilResults& pupil) {
    PupilTally count;
    for (int part = 0; part < 4; ++part) {
        count.grades += static_cast<int>(ResultField::read(pupil.exercises[part]).size() +
                                         ResultField::read(pupil.controls[part]).size());
        count.dictations += static_cast<int>(DictationField::read(pupil.dictations[part]).size());
    }
    return count;
}

QByteArray gradesCsv(const QVector<PupilResults>& pupils) {
    QString csv =
        csvRow({QStringLiteral("Логин"), QStringLiteral("Вид"), QStringLiteral("Раздел"),
                QStringLiteral("Тема"), QStringLiteral("Номер"), QStringLiteral("Оценка")});
    for (const PupilResults& pupil : pupils) {
        QStringList rows;
        for (int part = 0; part < 4; ++part) {
            // The arrays count sub-parts from 0, the report names from 1.
            rows << gradeRows(pupil.login, QStringLiteral("упражнение"), part + 1,
                              pupil.exercises[part]);
            rows << gradeRows(pupil.login, QStringLiteral("контрольная"), part + 1,
                              pupil.controls[part]);
            rows << dictationRows(pupil.login, part + 1, pupil.dictations[part]);
        }
        if (rows.isEmpty()) rows << csvRow({csvTextField(pupil.login), {}, {}, {}, {}, {}});
        // Joined with nothing between, since csvRow already ends each row.
        csv += rows.join(QString());
    }
    return csvDocument(csv);
}

bool writeGradesCsv(const QVector<PupilResults>& pupils, const QString& path, QString* error) {
    return writeFileSafely(path, gradesCsv(pupils), error);
}

}  // namespace tavolin::users
