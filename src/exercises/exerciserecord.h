#pragma once

#include <QString>
#include <QStringList>

namespace tavolin {

class TableDataset;

// One record of the exercise store (tables ex1..ex4 of "./data/ex"). The
// members carry the store's field names. Text fields hold CR LF between
// lines.
struct ExerciseRecord {
    int Num = 0;      // order within the topic
    QString theme;    // topic number, as text
    int control = 0;  // 0: practice exercise; any other value: control-test item
    int exType = 0;   // exercise type, 2..16
    QString Task;     // instruction (and, for most types, the exercise text)
    QString Vars;     // material: gapped text, rows and columns, options, items
    QString Answear;  // the key
    int Score = 0;    // points: the denominator of the ratio grade

    // Store names of the fields that could not be read; each such member
    // keeps its empty value. A Score listed here means no points (see
    // gradeByRatio), so the caller shows its database message.
    QStringList unreadable;

    bool isControl() const { return control != 0; }
    bool canRead(const QString& field) const;

    // Reads the dataset's current record, every field on its own. A field
    // that is missing, or a number field holding text that is not a number,
    // counts as unreadable; an empty (NULL) field reads as 0 or empty text.
    static ExerciseRecord read(const TableDataset& dataset);
};

}  // namespace tavolin
