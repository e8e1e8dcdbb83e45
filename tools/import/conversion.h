#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "jetstore.h"
#include "storeschema.h"

namespace tavolin::import {

// The exit statuses of tavolin-import.
enum ExitStatus {
    kImported = 0,
    kRefused = 1,  // OLD or NEW will not do, or a record the program would not take
    kDamaged = 2,  // a store cannot be read: damaged, not a store, a table or column missing
};

// Why an import stops: the status to leave with and the message, which
// names the store, the table and the record.
struct ImportFailure {
    int status = kImported;
    QString message;
};

// The records of `jet` as the program reads them, field by field as the
// schema lists them (matched without regard to case; columns the program
// does not read are left out). `store` names the store in messages
// ("data/ex"). A missing column, a text the program would refuse as too long
// or a number column holding something else stops with `failure`.
std::optional<StoreTable> convertTable(const JetTable& jet, const TableSchema& schema,
                                       const QString& store, ImportFailure* failure);

// What the new register would refuse of the old one's records: an empty
// login or password, or two logins the register takes as one.
std::optional<ImportFailure> refusedPupils(const StoreTable& usr, const QString& store);

// Replaces every password of the register's records by its Argon2id hash,
// made as the sign-in makes it, spread over `workers` processes (0: one per
// core; see hashInWorkers). `done` is called with the count hashed so far.
// False when a password could not be hashed (out of memory) or `stop` said
// so; the records are then unchanged.
bool hashPasswords(StoreTable* usr, unsigned workers = 0,
                   const std::function<void(int)>& done = nullptr,
                   const std::function<bool()>& stop = nullptr);

}  // namespace tavolin::import
