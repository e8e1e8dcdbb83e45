#pragma once

#include <QString>
#include <optional>

#include "platform/sharedfileupdate.h"

namespace tavolin::greetings {

// The tables of best results that the pupils of a class share in the data
// folder: "res.txt" of the body and clothes games, "res.sav" of each picture
// quiz. Every table is found and stored through here, so that a change of
// where the course keeps written files or of how they are written is made
// once.
class SharedTable {
  public:
    enum class Outcome {
        Stored,  // merged into the table as it stands now
        Kept,    // another program held the table and the pupil did not wait: try again later
        Failed,  // cannot be stored; `error` says why in the course's words
    };

    // The file of a table given as a course path ("./images/games/body/res.txt");
    // nullopt, with the pupil's message in `error`, when it has no place.
    static std::optional<QString> file(const QString& coursePath, QString* error = nullptr);

    // Merges a result into the table under its lock. While another program
    // holds the table the pupil is asked whether to try again, as often as
    // they say yes.
    static Outcome store(const QString& file, const SharedFileUpdate::Merge& merge,
                         QString* error = nullptr);

    // How long a store waits for another program's lock (tests make it short).
    static void setLockWait(int ms);
    static int lockWait();

    // The question asked when the table is busy, naming its file.
    static QString busyQuestion(const QString& file);
    // What the pupil is told when the table cannot be written.
    static QString failureText(const QString& file);
};

}  // namespace tavolin::greetings
