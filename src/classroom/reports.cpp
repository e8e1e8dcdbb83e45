/*
 * Turns events of the pupil's work into short texts, pairs them with a record code and hands them
 * to the one registered link. Most reports pass through the local send(), while the login goes
 * through the link's signIn(). Without a link each report returns false and has no other effect.
 */
#include "classroom/reports.h"

#include <QPointer>
#include <array>

#include "classroom/classroomlink.h"

namespace tavolin::classroom {
namespace {

// The pointer becomes null by itself when the link is destroyed, so a report made after that
// returns false instead of reaching a dead object. The link is not owned here.
QPointer<ClassroomLink> gLink;

bool send(const QString& text, quint8 code) {
    return gLink && gLink->SendReport(text, code);
}

}  // namespace

void setClassroomLink(ClassroomLink* link) {
    gLink = link;
}

ClassroomLink* classroomLink() {
    return gLink;
}

QString subPartReportName(int subPart) {
    static const std::array<QString, 4> names{QStringLiteral("фонетикэ"), QStringLiteral("лексикэ"),
                                              QStringLiteral("морфологи"),
                                              QStringLiteral("синтаксис")};
    // Sub-parts count from 1 and the array from 0, so 1 picks names[0]. A number outside 1 to 4 is
    // reported as its digits, for example 5 as "5".
    return subPart >= 1 && subPart <= 4 ? names[subPart - 1] : QString::number(subPart);
}

QString subPartScreen(int subPart, SubPartPage page) {
    QString name = QStringLiteral("Һалбаринууд::") + subPartReportName(subPart);
    switch (page) {
        // The topics page adds no suffix: the sub-part's name alone stands for it.
        case SubPartPage::Topics:
            break;
        case SubPartPage::Dictations:
            name += QStringLiteral("::Диктантнууд");
            break;
        case SubPartPage::Control:
            name += QStringLiteral("::Шалгалта");
            break;
        case SubPartPage::Statistics:
            name += QStringLiteral("::хусэнэгтэ");
            break;
    }
    return name;
}

QString greetingsScreen() {
    return QStringLiteral("Амар Сайн");
}

QString readerScreen() {
    return QStringLiteral("Уран үгын абдарһаа");
}

QString teacherMaterialsScreen() {
    return QStringLiteral("Багшын дүршэлһөө");
}

bool reportScreen(const QString& screenName) {
    return send(screenName, kScreenCode);
}

bool reportLogin(const QString& login) {
    return gLink && gLink->signIn(login);
}

QString elapsedText(qint64 elapsedMs) {
    // A negative time counts as zero and fractions of a second are cut off. 3725999 ms gives 3725
    // s and so "1:02:05"; hours are neither padded nor wrapped at 24.
    const qint64 seconds = qMax<qint64>(elapsedMs, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString gradeReportText(const GradeReport& report) {
    // Item 2 of a control test in sub-part 1, topic 4, grade 5, after 65000 ms gives
    // "2/1/1/4/5/0:01:05/". The last field is closed by a slash too.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/")
        .arg(report.number)
        .arg(report.control ? 1 : 0)
        .arg(report.subPart)
        .arg(report.topic)
        .arg(report.grade)
        .arg(elapsedText(report.elapsedMs));
}

bool reportGrade(const GradeReport& report) {
    return send(gradeReportText(report), kGradeCode);
}

bool reportControlAverage(int average) {
    return send(QString::number(average), kControlAverageCode);
}

bool reportBye() {
    return send(QStringLiteral("bye"), kByeCode);
}

}  // namespace tavolin::classroom
