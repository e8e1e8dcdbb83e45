#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavolin::family {

// A change of several files that is made whole or not at all, even when the
// program is killed in the middle of it. Its record names every file of the
// change: written "prepare" before any new file is written beside its place,
// rewritten "commit" once all are whole, then every new file is renamed into
// place and the record removed. An interrupted change is undone (the record
// still says "prepare": the new files are removed) or completed (it says
// "commit": the renames are finished) by recover().
//
// The record and the new files lie beside the files they replace: the record
// is the given file, a new file is its place followed by ".new".
class FileChange {
  public:
    explicit FileChange(QString recordFile);

    // Adds a file of the change; written beside its place by commit().
    void add(const QString& target, QByteArray bytes);
    // Makes the change; false with a message when a step fails, and then the
    // change is undone and every file is as it was.
    bool commit(QString* error);

    const QString& recordFile() const { return record_; }

    // Finishes or undoes what an interrupted change left behind its record;
    // true when nothing is left of it (also when there was no record). A
    // record is acted on only when every file it names is of a kind a tree
    // save writes and lies in the record's own folder or in one of
    // `otherFolders`: a record planted to move other files is refused.
    static bool recover(const QString& recordFile, const QStringList& otherFolders, QString* error);

    // The new file of a place.
    static QString besideFile(const QString& target);

    // Called after every step of commit() with its number from 1 (tests
    // interrupt a change there); empty in the program.
    static void setStepHook(std::function<void(int step)> hook);

  private:
    bool writeRecord(const char* state, QString* error);
    void step();

    QString record_;
    QStringList targets_;
    QList<QByteArray> contents_;
    int steps_ = 0;
};

}  // namespace tavolin::family
