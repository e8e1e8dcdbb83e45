// contentbuild --source DIR --out DIR: draws the pictures and makes the
// sounds that the lists of a content folder describe.
// contentbuild --icons DIR: draws the desktop icons into DIR/hicolor.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include "appicons.h"
#include "contentbuilder.h"

namespace {

// Turns a BuildError into a message on stderr and exit code 1, so a failed write ends the program
// in an orderly way.
int writeIcons(const QString& dir) {
    try {
        const QStringList written = tavolin::contentbuild::writeAppIcons(dir);
        // The integer type of size() depends on the platform and Qt version; the cast gives %lld
        // exactly the type it expects.
        std::printf("contentbuild: wrote %lld icons into %s\n",
                    static_cast<long long>(written.size()), qPrintable(dir));
    } catch (const tavolin::contentbuild::BuildError& e) {
        std::fprintf(stderr, "contentbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Returns the exit code: 0 for success, 1 for a failed build and 2 for missing options. When
// --icons is given, --source and --out are not looked at.
int run(const QCommandLineParser& options) {
    using namespace tavolin::contentbuild;
    if (options.isSet(QStringLiteral("icons")))
        return writeIcons(options.value(QStringLiteral("icons")));
    const QString source = options.value(QStringLiteral("source"));
    const QString out = options.value(QStringLiteral("out"));
    // An option that was left out and one given an empty value both read as empty, so this test
    // catches either case.
    if (source.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "contentbuild: both --source DIR and --out DIR are needed\n");
        return 2;
    }
    try {
        // The switch is inverted here: giving --no-speech sets useSpeechEngine to false.
        ContentBuilder builder(
            BuildOptions{source, out, !options.isSet(QStringLiteral("no-speech"))});
        const QList<BuiltFile> written = builder.build();
        // The report is printed only after build() has returned, so a build that throws lists no
        // files, even if some were already written.
        if (options.isSet(QStringLiteral("quiet"))) {
            std::printf("contentbuild: wrote %lld files into %s\n",
                        static_cast<long long>(written.size()), qPrintable(out));
        } else {
            for (const BuiltFile& file : written) {
                std::printf("wrote %s (%s)\n", qPrintable(file.path), qPrintable(file.what));
            }
        }
    } catch (const SourceError& e) {
        // Faults in the source lists and failures to make a file share exit code 1; only the
        // wording on stderr tells them apart.
        std::fprintf(stderr, "contentbuild: error in %s\n", e.what());
        return 1;
    } catch (const BuildError& e) {
        std::fprintf(stderr, "contentbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs a GUI application but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("contentbuild"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the pictures and makes the sounds listed in a content folder."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("source"), QStringLiteral("Content folder with the lists."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Program folder to write into."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("no-speech"),
                      QStringLiteral("Do not use espeak-ng; speech becomes a sung tune.")});
    parser.addOption({QStringLiteral("icons"),
                      QStringLiteral("Draw the desktop icons into DIR/hicolor instead."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("quiet"), QStringLiteral("Say only how many files were written.")});
    // process() ends the program itself for --help and for unknown options, so run() sees only
    // options declared above.
    parser.process(app);
    // No event loop is started; all the work happens inside run(), and app only has to stay alive
    // until it returns.
    return run(parser);
}
