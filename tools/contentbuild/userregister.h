#pragma once

#include <QString>
#include <QStringList>

namespace tavolin::contentbuild {

// The empty user register of the program folder: the SQLite store data/usr
// with the table usr1 (login, password, e1..e4, c1..c4, d1..d4, all text).
// It holds the pupils' names and grades, so an existing store is never
// touched: a rebuild of the course keeps every record.
class UserRegister {
  public:
    static QString relativePath();  // "data/usr"
    static QStringList fields();

    // Creates the store in `outDir` when there is none. Returns true when it
    // was created, false when one was already there. Throws BuildError when
    // it cannot be created.
    static bool ensure(const QString& outDir);
};

}  // namespace tavolin::contentbuild
