/*
 * Runs espeak-ng as a separate process for each piece of speech, exchanging text and sound through
 * files in a temporary folder. The folder vanishes when speak() returns, so the recording must be
 * loaded into memory before that.
 */
#include "speech.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tavolin::contentbuild {

std::optional<SpeechEngine> SpeechEngine::find() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty()) return std::nullopt;
    return SpeechEngine(program);
}

std::optional<Audio> SpeechEngine::speak(const QString& text, const QString& voice,
                                         int wordsPerMinute, QString* error) const {
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (error) *error = QStringLiteral("no temporary folder for the speech");
        return std::nullopt;
    }
    // The text goes through a file so that nothing in it is read as an option.
    const QString textFile = scratch.filePath(QStringLiteral("text.txt"));
    const QString wavFile = scratch.filePath(QStringLiteral("speech.wav"));
    QFile out(textFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) {
        if (error) *error = QStringLiteral("cannot write %1").arg(textFile);
        return std::nullopt;
    }
    // Closing flushes the buffered text to disk; otherwise the engine could read an empty or
    // partial file.
    out.close();
    QProcess process;
    // Arguments go to the program as a list without a shell, so blanks or quotes in them need no
    // escaping.
    process.start(program_,
                  {QStringLiteral("-v"), voice, QStringLiteral("-s"),
                   QString::number(wordsPerMinute), QStringLiteral("-b"), QStringLiteral("1"),
                   QStringLiteral("-w"), wavFile, QStringLiteral("-f"), textFile});
    // The wait also fails when the program did not start or runs beyond 30 seconds. It is tested
    // first because exit status and code mean something only after the process has ended.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("espeak-ng failed: %1")
                         .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        }
        return std::nullopt;
    }
    return readAudio(wavFile, error);
}

}  // namespace tavolin::contentbuild
