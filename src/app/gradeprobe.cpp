/*
 * Turns the three words of a script's grade line into a ResultEntry, stores it through storeResult
 * under the signed-in pupil, and logs the time taken.
 */
#include "app/gradeprobe.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QStringList>

#include "course/courseruns.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"

namespace tavolin {

bool storeProbeGrade(Stage* stage, const QString& arguments, QString* error) {
    const QStringList numbers = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ResultEntry entry;
    // Each toInt overwrites ok, so the guards below keep an earlier failure from being hidden by a
    // later success.
    bool ok = numbers.size() == 3;
    if (ok) entry.topic = numbers[0].toInt(&ok);
    if (ok) entry.number = numbers[1].toInt(&ok);
    if (ok) entry.grade = numbers[2].toInt(&ok);
    auto* form = qobject_cast<MainWindow*>(stage);
    if (!ok || !form) {
        *error = QStringLiteral("expected: grade TOPIC ITEM GRADE");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const StoreOutcome outcome = storeResult(*form->usrtable, globals().signedIn, entry);
    const qint64 took = clock.nsecsElapsed() / 1000;
    qInfo().noquote() << (outcome.stored() ? QStringLiteral("grade: stored in %1 us")
                                           : QStringLiteral("grade: not stored after %1 us"))
                             .arg(took);
    // A grade that was not stored still counts as a line carried out; the log alone tells the
    // difference.
    return true;
}

}  // namespace tavolin
