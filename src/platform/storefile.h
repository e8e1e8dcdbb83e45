#pragma once

#include <QString>

namespace tavolin {

// What a store file of the program folder (data/ex, data/dict, data/usr)
// holds, told from its first bytes: the program's own SQLite store, or a
// Jet (Access) database the old Windows course left there, which the
// program cannot open but tavolin-import converts.
enum class StoreFileKind { Missing, Unreadable, Sqlite, Jet, Other };

StoreFileKind storeFileKind(const QString& file);

// What the pupil or the administrator is told when `store` (as the course
// names it: "data/ex") is a store of the old course: in the course's words,
// naming the file once and the program that converts it.
QString oldStoreText(const QString& store);

}  // namespace tavolin
