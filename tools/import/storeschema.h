#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace tavolin::import {

// The fields the program reads from one table of its stores, in the order
// the new store holds them.
struct FieldSpec {
    enum class Type { Integer, Text, IntegerOrText };
    QString name;
    Type type;
    QString column;  // the SQLite column type
};

struct TableSchema {
    QString name;
    QVector<FieldSpec> fields;
};

// One table as the new store holds it.
struct StoreTable {
    TableSchema schema;
    QVector<QVariantList> records;
};

// What the program reads: the exercise store data/ex (tables ex1 to ex4),
// the dictation store data/dict (dict) and the user register data/usr (usr1).
TableSchema exerciseTable(int subPart);
TableSchema dictationTable();
TableSchema registerTable();

}  // namespace tavolin::import
