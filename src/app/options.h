#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin {

// What the command line and the environment ask of this run.
struct Options {
    QString contentFolder;  // empty: choose the default (see defaultContentFolder)
    QString dataFolder;     // empty: choose the default (see chooseDataFolder)
    bool windowed = false;
    QString scriptFile;
    QString registerUri;  // --register: the user register on a server; empty: TAVOLIN_REGISTER or
                          // data/usr
    bool noSound = false;
    bool showHelp = false;
};

// Parses the arguments (without the program name). On a bad argument,
// returns nullopt and sets `error`.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error);

QString optionsHelp();

// The program folder: --content, else TAVOLIN_CONTENT, else the executable's
// folder when it holds data/ (or the course installed beside it, see
// courseFolderBeside), else the sample course built beside the program.
QString chooseContentFolder(const Options& options, const QString& executableFolder,
                            const QString& sampleCourse);

}  // namespace tavolin
