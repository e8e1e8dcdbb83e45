/*
 * Flattens the class into a ten-column table, one line per grade, and writes it to a file. Each
 * line joins three fields about the pupil with seven about the grade, so the pupil's fields repeat
 * on every line. The header in classCsv(), pupilFields() and gradeFields() must keep the same
 * order and count.
 */
#include "csvwriter.h"

#include <QStringList>

#include "classmodel.h"
#include "classroom/reports.h"
#include "platform/csvtext.h"
#include "platform/safewrite.h"

namespace tavolin::teacher {
namespace {

QString kindName(GradeEntry::Kind kind) {
    switch (kind) {
        case GradeEntry::Kind::Exercise:
            return QStringLiteral("упражнение");
        case GradeEntry::Kind::ControlItem:
            return QStringLiteral("контрольное задание");
        case GradeEntry::Kind::ControlAverage:
            return QStringLiteral("контрольная, средняя");
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case, or its cell
    // stays blank.
    return {};
}

QStringList pupilFields(const Pupil& pupil) {
    // Bytes that are no letters go escaped, as the console shows them.
    return {csvField(pupil.address.toString()), csvTextField(shownText(pupil.login, 400)),
            csvTextField(shownText(pupil.screen, 400))};
}

QStringList gradeFields(const GradeEntry& g) {
    // An average belongs to no single item, and its sub-part, topic and number are just the
    // default 0, so those cells stay blank instead of showing zeros.
    const bool average = g.kind == GradeEntry::Kind::ControlAverage;
    return {csvField(g.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
            csvField(kindName(g.kind)),
            average ? QString() : csvTextField(classroom::subPartReportName(g.subPart)),
            average ? QString() : QString::number(g.topic),
            average ? QString() : QString::number(g.number),
            QString::number(g.grade),
            csvTextField(g.elapsed)};
}

}  // namespace

QByteArray classCsv(const ClassModel& model) {
    QString csv =
        csvRow({QStringLiteral("Адрес"), QStringLiteral("Логин"), QStringLiteral("Последний экран"),
                QStringLiteral("Время"), QStringLiteral("Вид"), QStringLiteral("Раздел"),
                QStringLiteral("Тема"), QStringLiteral("Номер"), QStringLiteral("Оценка"),
                QStringLiteral("Затрачено")});
    for (const Pupil& pupil : model.pupils()) {
        if (pupil.grades.isEmpty()) {
            // Seven blanks stand in for the grade fields, keeping the line at 3 + 7 = 10 columns.
            csv += csvRow(pupilFields(pupil) + QStringList(7, QString()));
            continue;
        }
        for (const GradeEntry& grade : pupil.grades) {
            csv += csvRow(pupilFields(pupil) + gradeFields(grade));
        }
    }
    return csvDocument(csv);
}

bool writeClassCsv(const ClassModel& model, const QString& path, QString* error) {
    return writeFileSafely(path, classCsv(model), error);
}

}  // namespace tavolin::teacher
