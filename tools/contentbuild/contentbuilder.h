#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <stdexcept>

#include "picturedesc.h"
#include "sounddesc.h"

namespace tavolin::contentbuild {

// A file that could not be made (disk, encoder); the source was fine.
class BuildError : public std::runtime_error {
  public:
    explicit BuildError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct BuildOptions {
    QString sourceDir;
    QString outDir;
    bool useSpeechEngine = true;  // false: speech is always the sung stand-in
};

struct BuiltFile {
    QString path;  // relative to the program folder
    QString what;  // a short description for the log
};

// Turns the lists of a content folder (every pictures.txt and sounds.txt
// below it, read in path order) into the files of a program folder.
class ContentBuilder {
  public:
    explicit ContentBuilder(BuildOptions options);

    // Reads every list first, so that a faulty line stops the build before
    // anything is written. Throws SourceError or BuildError.
    QList<BuiltFile> build();

    QList<PictureDesc> readPictures() const;
    QList<SoundDesc> readSounds() const;

    // The lists named `name` below `sourceDir`, in path order.
    static QStringList findLists(const QString& sourceDir, const QString& name);

  private:
    BuiltFile writePicture(const PictureDesc& desc);
    BuiltFile writeSound(const SoundDesc& desc);
    QString outFile(const QString& path) const;

    BuildOptions options_;
    QHash<QString, QImage> drawn_;  // pictures drawn so far, by lower-case path
};

}  // namespace tavolin::contentbuild
