#pragma once

#include <QString>

namespace tavolin {

class TableDataset;

// Where the user register lives: the SQLite file data/usr of the program
// folder (one computer), or the table usr1 on a PostgreSQL server that the
// computers of a lab share (--register URI or TAVOLIN_REGISTER). This is the
// one place that opens the register's dataset; the program and the tools
// pick the location from their options once, at start.
class RegisterLocation {
  public:
    // The file register "./data/usr".
    RegisterLocation() = default;
    // `option` (from --register), else TAVOLIN_REGISTER, else the file. A
    // server URI that cannot be used (it carries a password, an unknown
    // key) gives the file location with `error` set, so the caller refuses
    // to start.
    static RegisterLocation choose(const QString& option, QString* error);
    static RegisterLocation onServerAt(const QString& uri) { return RegisterLocation(uri); }
    // The file register at `file` itself (tavolin-users reading the
    // course's register, which the data folder does not hold yet).
    static RegisterLocation atFile(const QString& file);

    static const RegisterLocation& current();
    static void setCurrent(const RegisterLocation& location);

    bool onServer() const { return !uri_.isEmpty(); }
    // The store as the dataset opens it: the server URI, or the file
    // "./data/usr" of the data folder (see DataFolder::forStore).
    QString store() const;

    // Opens the table usr1 into `data`. On the server the table is made
    // when it is missing (see UserRegister::createRegister). `error` (may be
    // null) says why it failed; data.lastFailure() says what kind of trouble.
    bool open(TableDataset& data, QString* error = nullptr) const;

  private:
    explicit RegisterLocation(const QString& uri) : uri_(uri) {}
    QString uri_;
    QString file_;  // atFile
};

}  // namespace tavolin
