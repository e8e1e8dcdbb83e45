// voc: the vocabulary program beside the course. It shows a Buryat–Russian
// word list and answers the course's look-up requests on a local server.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/vocablink.h"
#include "vocserver.h"
#include "vocwindow.h"
#include "wordlist.h"

namespace {

using tavolin::VocabularyMessage;
using tavolin::voc::VocWindow;
using tavolin::voc::WordList;
using tavolin::voc::WordListProblem;

// The word list lives in a folder of its own: the program itself is "voc".
const QString kWordListPath = QStringLiteral("vocdata/words.txt");

void printLine(FILE* stream, const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    // Output to a pipe or file is buffered, so without the flush a program reading the log would
    // get the lines late.
    std::fflush(stream);
}

// Loads the word list of the program folder into the window; what went wrong
// is shown in the window and printed.
void loadWords(const QString& folder, VocWindow* window) {
    QString error;
    const auto file = tavolin::ContentPaths(folder).resolve(kWordListPath, &error);
    std::vector<WordListProblem> problems;
    // If the path cannot be resolved, load() is not called and `error` keeps the reason from
    // resolve(); otherwise it carries the one from load(). The message below serves both cases.
    const auto words = file ? WordList::load(*file, &error, &problems) : std::nullopt;
    if (!words) {
        const QString text = QStringLiteral("No word list: %1").arg(error);
        printLine(stderr, text);
        window->setNotice(text);
        return;
    }
    // Rejected lines don't hold back the good ones: the list is installed first and the problems
    // are reported after it.
    window->setWordList(*words);
    QStringList lines;
    for (const WordListProblem& problem : problems) {
        // Gives the usual path:line: text form, for example "vocdata/words.txt:12: " followed by
        // the problem.
        lines << QStringLiteral("%1:%2: %3").arg(kWordListPath).arg(problem.line).arg(problem.text);
        printLine(stderr, lines.last());
    }
    // Without problems the joined text is empty, which hides the notice line.
    window->setNotice(lines.join(QLatin1Char('\n')));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voc"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Толи: the Buryat–Russian vocabulary."));
    parser.addHelpOption();
    const QCommandLineOption content(QStringLiteral("content"),
                                     QStringLiteral("The program folder (default: this "
                                                    "program's folder)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption lookup(QStringLiteral("lookup"),
                                    QStringLiteral("Show the entry of WORD."),
                                    QStringLiteral("WORD"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Print every entry shown to standard output."));
    parser.addOptions({content, lookup, log});
    // process() ends the program itself for --help or an unknown option, so nothing below runs in
    // those cases.
    parser.process(app);

    // Built before the server starts because start() may have to hand it to an instance that is
    // already running.
    const VocabularyMessage request = parser.isSet(lookup)
                                          ? VocabularyMessage::lookUp(parser.value(lookup))
                                          : VocabularyMessage::show();
    tavolin::voc::VocServer server;
    QString error;
    // Decided before the window is created, so a second instance exits without showing one. Its
    // request has been delivered by then, hence the status 0.
    switch (server.start(request, &error)) {
        case tavolin::voc::VocServer::Start::AlreadyRunning:
            return 0;
        case tavolin::voc::VocServer::Start::Failed:
            // The window still works; only the course cannot reach it.
            printLine(stderr, error);
            break;
        case tavolin::voc::VocServer::Start::Listening:
            break;
    }

    VocWindow window;
    // Connected before the first request is handled below; otherwise the entry asked for with
    // --lookup would be missing from the log.
    if (parser.isSet(log)) {
        QObject::connect(
            &window, &VocWindow::entryShown, [](const QString& word, const QString& translation) {
                printLine(stdout, QStringLiteral("shown\t%1\t%2").arg(word, translation));
            });
        QObject::connect(&window, &VocWindow::entryMissing, [](const QString& word) {
            printLine(stdout, QStringLiteral("missing\t%1").arg(word));
        });
    }
    const QString programs = QApplication::applicationDirPath();
    const QString installed = tavolin::courseFolderBeside(programs, QStringLiteral("vocdata"));
    // An explicit --content wins, then an installed course that has a vocdata folder, then the
    // program's own folder. The words must be loaded before handle(), or the first look-up would
    // search an empty list.
    loadWords(parser.isSet(content) ? parser.value(content)
              : installed.isEmpty() ? programs
                                    : installed,
              &window);
    // The server has been listening since start(), but connections are announced from the event
    // loop, which begins in exec(), so requests that came in meanwhile still reach the window.
    QObject::connect(&server, &tavolin::voc::VocServer::messageReceived, &window,
                     &VocWindow::handle);
    // This instance's own request does not travel through the server; it is handed to the window
    // directly.
    window.handle(request);
    return QApplication::exec();
}
