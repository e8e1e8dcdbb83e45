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

    enum class ServerWrite { Written, Occupied, Unreachable, Failed };
    // Adds the records of the register table `usr` (usr1, made there
    // beforehand by UserRegister::createRegister) to the register on the
    // server at `uri`, each with its login_key, in one transaction that
    // holds the table locked. Occupied, and `pupils` the number there, when
    // the server's register already holds pupils: then nothing is written.
    // On failure `error` says why and nothing is written.
    static ServerWrite writeServer(const QString& uri, const StoreTable& usr, int* pupils,
                                   QString* error);
};

}  // namespace tavolin::import
