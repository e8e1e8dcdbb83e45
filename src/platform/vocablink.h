#pragma once

#include <QByteArray>
#include <QString>

#include "platform/contentpaths.h"

namespace tavolin {

// One request to the vocabulary program. On the wire a request is one line of
// UTF-8 text ending in '\n', one request per connection: "#Show#" brings its
// window up, "#Voc#" + word shows the word's entry.
struct VocabularyMessage {
    enum class Kind { Show, LookUp, Unknown };
    Kind kind = Kind::Unknown;
    QString word;  // Kind::LookUp only

    static VocabularyMessage show();
    static VocabularyMessage lookUp(const QString& word);

    // The line as it is sent, '\n' included. A look-up's word is sent with its
    // whitespace runs made single blanks, so that the line stays one line.
    QByteArray encode() const;
    // Reads one line as the vocabulary program receives it; the line end may
    // be missing. Anything else is Kind::Unknown.
    static VocabularyMessage decode(const QByteArray& line);
};

inline constexpr char kVocabularyShowMarker[] = "#Show#";
inline constexpr char kVocabularyLookUpMarker[] = "#Voc#";

// The name of the vocabulary program's local server: "TVocs", or the value of
// TAVOLIN_VOC_SOCKET when that is set (tests give every run a name of its own).
QString vocabularyServerName();

// Finds the vocabulary program ("voc" in the program folder) and feeds it:
// a running one is reached through its local server, a missing one is
// started. No call waits more than about a second.
class VocabularyLink {
  public:
    // The program folder of this run (ContentPaths::current()).
    VocabularyLink();
    explicit VocabularyLink(const ContentPaths& paths);

    // True when a vocabulary program answers on the server name.
    bool isRunning() const;

    // Raises the running program's window, or starts the program. False with
    // `error` saying why when neither is possible.
    bool show(QString* error = nullptr);

    // Puts "#Voc#" + word on the clipboard and shows the word's entry: sent to
    // the running program, or given to a program started for it
    // ("--lookup WORD"). An empty word only brings the program up.
    bool lookUp(const QString& word, QString* error = nullptr);

    // The vocabulary program's executable, or empty with `error` saying why.
    QString programFile(QString* error = nullptr) const;

  private:
    bool send(const VocabularyMessage& message) const;
    bool start(const QStringList& extraArguments, QString* error) const;

    ContentPaths paths_;
    QString serverName_;
};

}  // namespace tavolin
