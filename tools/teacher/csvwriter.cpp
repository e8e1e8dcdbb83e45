#include "csvwriter.h"

#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "classmodel.h"
#include "classroom/reports.h"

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
    return {};
}

QString row(const QStringList& fields) {
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QStringList pupilFields(const Pupil& pupil) {
    return {csvField(pupil.address.toString()), csvTextField(pupil.login),
            csvTextField(pupil.screen)};
}

QStringList gradeFields(const GradeEntry& g) {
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

QString csvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); })) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvTextField(const QString& text) {
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStart.contains(text.front())) {
        return csvField(QLatin1Char('\'') + text);
    }
    return csvField(text);
}

QByteArray classCsv(const ClassModel& model) {
    QString csv =
        row({QStringLiteral("Адрес"), QStringLiteral("Логин"), QStringLiteral("Последний экран"),
             QStringLiteral("Время"), QStringLiteral("Вид"), QStringLiteral("Раздел"),
             QStringLiteral("Тема"), QStringLiteral("Номер"), QStringLiteral("Оценка"),
             QStringLiteral("Затрачено")});
    for (const Pupil& pupil : model.pupils()) {
        if (pupil.grades.isEmpty()) {
            csv += row(pupilFields(pupil) + QStringList(7, QString()));
            continue;
        }
        for (const GradeEntry& grade : pupil.grades) {
            csv += row(pupilFields(pupil) + gradeFields(grade));
        }
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
}

bool writeClassCsv(const ClassModel& model, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(classCsv(model)) < 0 || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tavolin::teacher
