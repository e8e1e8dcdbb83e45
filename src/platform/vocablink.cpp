/*
 * Passes requests to the separate vocabulary program. VocabularyLink first tries send, which
 * writes one encoded VocabularyMessage to the local server; if that fails, start launches the
 * program with the request as command line arguments. The message's encode and decode are the two
 * ends of the same line format and must change together.
 */
#include "platform/vocablink.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>

namespace tavolin {
namespace {

// Short enough that the pupil never notices a frozen screen, long enough for
// a program that is busy drawing.
constexpr int kConnectTimeoutMs = 300;
// Applies to each wait in send, not to the whole message.
constexpr int kWriteTimeoutMs = 500;

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

void putOnClipboard(const QString& text) {
    // The clipboard exists only with a QGuiApplication; in a console program, or before the
    // application object is made, the text is dropped.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace

VocabularyMessage VocabularyMessage::show() {
    return {Kind::Show, {}};
}

VocabularyMessage VocabularyMessage::lookUp(const QString& word) {
    return {Kind::LookUp, word};
}

QByteArray VocabularyMessage::encode() const {
    switch (kind) {
        case Kind::Show:
            return QByteArray(kVocabularyShowMarker) + '\n';
        case Kind::LookUp:
            // '\n' ends the request, so a line break inside the word must become a blank before
            // sending.
            return QByteArray(kVocabularyLookUpMarker) + word.simplified().toUtf8() + '\n';
        case Kind::Unknown:
            break;
    }
    return {};
}

VocabularyMessage VocabularyMessage::decode(const QByteArray& line) {
    QByteArray body = line;
    // '\n' is taken off before '\r', so "#Show#\r\n" loses both and matches the marker.
    if (body.endsWith('\n')) body.chop(1);
    if (body.endsWith('\r')) body.chop(1);
    if (body == kVocabularyShowMarker) return show();
    if (body.startsWith(kVocabularyLookUpMarker)) {
        // sizeof counts the closing zero: 6 - 1 = 5 characters of "#Voc#" are skipped and the rest
        // is the word.
        return lookUp(QString::fromUtf8(body.mid(qsizetype(sizeof(kVocabularyLookUpMarker)) - 1)));
    }
    return {};
}

QString vocabularyServerName() {
    const QString name = qEnvironmentVariable("TAVOLIN_VOC_SOCKET");
    // A variable that is set but empty counts as not set.
    return name.isEmpty() ? QStringLiteral("TVocs") : name;
}

VocabularyLink::VocabularyLink() : VocabularyLink(ContentPaths::current()) {}

// The server name is read here once; changing the environment variable later does not affect an
// existing link.
VocabularyLink::VocabularyLink(const ContentPaths& paths)
    : paths_(paths), serverName_(vocabularyServerName()) {}

bool VocabularyLink::isRunning() const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    const bool connected = socket.waitForConnected(kConnectTimeoutMs);
    // Nothing was sent; the connection only proved that a server is listening.
    socket.abort();
    return connected;
}

bool VocabularyLink::show(QString* error) {
    if (send(VocabularyMessage::show())) return true;
    return start({}, error);
}

bool VocabularyLink::lookUp(const QString& word, QString* error) {
    // The clipboard text is the one the vocabulary program has always looked for.
    putOnClipboard(QLatin1String(kVocabularyLookUpMarker) + word);
    // The clipboard keeps the word as given, while the request uses the simplified form. A word of
    // blanks only becomes empty here and is treated as show.
    const QString request = word.simplified();
    if (request.isEmpty()) return show(error);
    if (send(VocabularyMessage::lookUp(request))) return true;
    return start({QStringLiteral("--lookup"), request}, error);
}

QString VocabularyLink::programFile(QString* error) const {
    const auto file = paths_.resolve(QStringLiteral("voc"));
    // When resolve finds nothing, the empty name keeps info harmless and the first test below
    // reports the failure.
    const QFileInfo info(file.value_or(QString()));
    if (!file || !info.isFile()) {
        setError(error, QStringLiteral("The vocabulary program \"voc\" was not found in the "
                                       "program folder %1.")
                            .arg(paths_.folder()));
        return {};
    }
    if (!info.isExecutable()) {
        setError(error, QStringLiteral("The vocabulary program %1 cannot be run (it is not "
                                       "executable).")
                            .arg(*file));
        return {};
    }
    return *file;
}

bool VocabularyLink::send(const VocabularyMessage& message) const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(message.encode());
    bool written = true;
    // write only queues the bytes; this loop pushes them out before the local socket is destroyed.
    // A true result means the bytes were handed over, not that the program has acted on them.
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

bool VocabularyLink::start(const QStringList& extraArguments, QString* error) const {
    const QString program = programFile(error);
    if (program.isEmpty()) return false;
    const QStringList arguments = QStringList{QStringLiteral("--content"), paths_.folder()}
                                  << extraArguments;
    // A detached process outlives this program. Success means it was launched, not that its server
    // already answers.
    if (!QProcess::startDetached(program, arguments, paths_.folder())) {
        setError(error,
                 QStringLiteral("The vocabulary program %1 could not be started.").arg(program));
        return false;
    }
    return true;
}

}  // namespace tavolin
