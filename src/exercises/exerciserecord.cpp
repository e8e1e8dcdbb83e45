/*
 * Fills a record from the dataset's current row one field at a time, listing the store name of
 * each field whose read fails so that canRead can answer for it later.
 */
#include "exercises/exerciserecord.h"

#include "platform/tabledataset.h"

namespace tavolin {

bool ExerciseRecord::canRead(const QString& field) const {
    // Case is ignored: asking for "answear" finds a listed "Answear".
    return !unreadable.contains(field, Qt::CaseInsensitive);
}

ExerciseRecord ExerciseRecord::read(const TableDataset& dataset) {
    ExerciseRecord record;
    // A failed number read leaves the member at its default of 0, because the value is copied over
    // after ok is checked.
    const auto number = [&](const char* name, int& into) {
        bool ok = false;
        const int value = dataset.asInt(QLatin1String(name), &ok);
        if (ok)
            into = value;
        else
            record.unreadable.append(QLatin1String(name));
    };
    const auto text = [&](const char* name, QString& into) {
        bool ok = false;
        into = dataset.asString(QLatin1String(name), &ok);
        if (!ok) record.unreadable.append(QLatin1String(name));
    };
    number("Num", record.Num);
    text("theme", record.theme);
    number("control", record.control);
    number("exType", record.exType);
    text("Task", record.Task);
    text("Vars", record.Vars);
    text("Answear", record.Answear);
    number("Score", record.Score);
    return record;
}

}  // namespace tavolin
