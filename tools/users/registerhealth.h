#pragma once

#include <QString>

namespace tavolin::users {

// What keeps the user register from being read or written, found without
// waiting: a missing file, another program's lock, a file that is no
// register (not a database, damaged, no table usr1 with login and password),
// or a file or folder that cannot be written; or the old course's register
// (a Jet file), which tavolin-import converts.
enum class RegisterProblem { None, Missing, Locked, Damaged, ReadOnly, OldFormat };

// Looks at `file`; `forWriting` also checks that a write could start now.
RegisterProblem diagnoseRegister(const QString& file, bool forWriting);

// The problem in words for the administrator (Russian, as the console).
QString describeProblem(RegisterProblem problem, const QString& file);

}  // namespace tavolin::users
