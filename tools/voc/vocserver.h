#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "platform/vocablink.h"

class QLocalSocket;

namespace tavolin::voc {

// The vocabulary program's end of the link: a local server under the
// vocabulary's name that reads one request line per connection. It also keeps
// the program to one instance: a second one hands its request to the first.
class VocServer : public QObject {
    Q_OBJECT
  public:
    enum class Start {
        Listening,       // this instance serves the name
        AlreadyRunning,  // another instance has it; the request went there
        Failed,
    };

    explicit VocServer(const QString& name = vocabularyServerName(), QObject* parent = nullptr);

    // Takes the name, or hands `request` to the instance that holds it.
    Start start(const VocabularyMessage& request, QString* error = nullptr);

    QString name() const { return name_; }

  signals:
    void messageReceived(const tavolin::VocabularyMessage& message);

  private:
    void acceptConnections();
    void readLines(QLocalSocket* socket, bool atEnd);

    QString name_;
    QLocalServer server_;
};

// Sends `message` to the vocabulary program serving `name`, trying again for
// up to `patienceMs` while that program is still starting.
bool passToRunning(const QString& name, const VocabularyMessage& message, int patienceMs);

}  // namespace tavolin::voc
