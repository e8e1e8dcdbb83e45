#pragma once

#include <QString>
#include <QVector>

#include "storeschema.h"

namespace tavolin::import {

// Writes the program's stores. Every store of an import is written here and
// nowhere else, so that another kind of store can be added in this one place.
class StoreWriter {
  public:
    // Writes `tables` into the SQLite store `file` (which must not exist) in
    // one transaction, committed to the disk before it returns. On failure
    // `error` says why in the administrator's words and no file is left.
    static bool writeSqlite(const QString& file, const QVector<StoreTable>& tables, QString* error);
};

}  // namespace tavolin::import
