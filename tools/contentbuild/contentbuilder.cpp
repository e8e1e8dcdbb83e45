/*
 * Builds the course's content files from a source folder. build() first reads and checks the lists
 * of pictures, sounds and texts and the reader course, so a fault found there stops it before the
 * writing steps begin; then it writes one kind after another and returns a list of what was made.
 * Pictures must be written in list order, because writePicture() keeps each drawn image in drawn_
 * for later ones that lie on it. Faults in a source are thrown as SourceError with file and line,
 * and files or folders that cannot be read or written as BuildError.
 */
#include "contentbuilder.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "audio.h"
#include "grammarwriter.h"
#include "greetingscontent.h"
#include "helpbook.h"
#include "picturepainter.h"
#include "readerwriter.h"
#include "soundsynth.h"
#include "speech.h"
#include "textfiles.h"
#include "userregister.h"

namespace tavolin::contentbuild {

namespace {

// An unreadable file throws, so an empty result means that the file really is empty.
QString readText(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw BuildError(QStringLiteral("cannot read %1").arg(file));
    return QString::fromUtf8(in.readAll());
}

// Collects the entries of all lists named `listName`, file by file in sorted order and block by
// block within a file. That order is kept in the result, and checkBackdrops() depends on it.
// `read` turns one block into a Desc.
template <typename Desc, typename Reader>
QList<Desc> readLists(const QString& sourceDir, const QString& listName, const QString& head,
                      Reader read) {
    QList<Desc> descs;
    for (const QString& file : ContentBuilder::findLists(sourceDir, listName)) {
        // Messages show the path relative to the source folder, and the same short form is handed
        // to `read`.
        const QString shown = QDir(QDir(sourceDir).absolutePath()).relativeFilePath(file);
        for (const SourceBlock& block : parseBlocks(readText(file), shown)) {
            if (block.head != head) {
                throw SourceError(shown, block.line,
                                  QStringLiteral("'%1' does not belong in %2 (expected '%3 PATH')")
                                      .arg(block.head, listName, head));
            }
            descs.append(read(block, shown));
        }
    }
    return descs;
}

// Output paths are looked up without regard to letter case, so two entries
// that differ only in case would overwrite each other.
template <typename Desc>
void checkUnique(const QList<Desc>& descs, QHash<QString, QString>& seen) {
    // `seen` belongs to the caller and is passed on from check to check, so a sound with the path
    // of a picture is refused too. It maps the lower-case path to the place that claimed it first,
    // which the message names.
    for (const Desc& desc : descs) {
        const QString key = desc.path.toLower();
        const QString here = QStringLiteral("%1:%2").arg(desc.sourceFile).arg(desc.line);
        if (seen.contains(key)) {
            throw SourceError(
                desc.sourceFile, desc.line,
                QStringLiteral("'%1' is already made at %2").arg(desc.path, seen[key]));
        }
        seen.insert(key, here);
    }
}

void checkUniqueFiles(const QList<PlannedFile>& files, QHash<QString, QString>& seen) {
    for (const PlannedFile& file : files) {
        const QString key = file.path.toLower();
        if (seen.contains(key)) {
            throw SourceError(
                file.sourceFile, 1,
                QStringLiteral("'%1' is already made at %2").arg(file.path, seen[key]));
        }
        seen.insert(key, file.sourceFile);
    }
}

// Makes sure that writePicture() finds a backdrop already drawn. The picture's own path is added
// only after its test, so a picture cannot be its own backdrop either.
void checkBackdrops(const QList<PictureDesc>& descs) {
    QSet<QString> earlier;
    for (const PictureDesc& desc : descs) {
        if (desc.backdropPicture && !earlier.contains(desc.backdropPicture->path.toLower())) {
            throw SourceError(
                desc.sourceFile, desc.line,
                QStringLiteral("backdrop '%1' must be a picture listed before this one")
                    .arg(desc.backdropPicture->path));
        }
        earlier.insert(desc.path.toLower());
    }
}

// Any ending other than bmp and png, even a missing one, is saved as JPEG. Cursors never get here,
// as writePicture() handles them before.
const char* saveFormat(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp")) return "BMP";
    if (ext == QLatin1String("png")) return "PNG";
    return "JPG";
}

// A mouse pointer file: one image stored as PNG inside the cursor container
// (the type-2 icon directory), its hot spot at the bottom left, where the
// colouring brush's tip is.
bool writeCursor(const QImage& image, const QString& file) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded first, because the directory entry has to state the size of the PNG data.
    if (!image.save(&buffer, "PNG")) return false;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The container is little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(2) << quint16(1);
    // The size fields are single bytes in which 0 stands for 256, and the mask gives just that for
    // a side of 256.
    out << quint8(image.width() & 0xff) << quint8(image.height() & 0xff) << quint8(0) << quint8(0);
    // In a cursor the first two numbers are the hot spot: for an image 32 high, x 1 and y 31. The
    // last one is where the image data starts, 6 bytes of header plus 16 for the single entry.
    out << quint16(1) << quint16(image.height() - 1) << quint32(png.size()) << quint32(6 + 16);
    // Appended directly, since streaming a QByteArray would put its length in front of the data.
    bytes += png;
    QSaveFile saved(file);
    // QSaveFile replaces the target only on commit(), so a failed write leaves an earlier cursor
    // as it was.
    return saved.open(QIODevice::WriteOnly) && saved.write(bytes) == bytes.size() && saved.commit();
}

QString kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Button:
            return QStringLiteral("button");
        case PictureKind::Glyph:
            return QStringLiteral("glyph");
        case PictureKind::Dialog:
            return QStringLiteral("dialog");
        case PictureKind::Scene:
            return QStringLiteral("scene");
        case PictureKind::Area:
            return QStringLiteral("area");
        case PictureKind::Board:
            return QStringLiteral("board");
        case PictureKind::Panel:
            return QStringLiteral("panel");
        case PictureKind::Sketch:
            return QStringLiteral("sketch");
        case PictureKind::Background:
            break;
    }
    return QStringLiteral("background");
}

// Speech read by the engine, made to fit the declared length: spoken faster
// when too long, padded with silence when short.
std::optional<Audio> spokenAudio(const SoundDesc& desc, QString* note) {
    // With no engine found the result is empty, and writeSound() uses a synthesised tune in its
    // place.
    const auto engine = SpeechEngine::find();
    if (!engine) return std::nullopt;
    int speed = 150;
    auto audio = engine->speak(desc.text, desc.voice, speed, note);
    if (audio && desc.seconds > 0 && audio->seconds() > desc.seconds) {
        // Speed grows with the overrun, plus 5 percent in reserve: 3 s of speech for 2 s at speed
        // 150 gives 236.25, rounded up to 237. It stops at 400, and what is still too long then is
        // cut by fitLength().
        speed = std::min(
            400, static_cast<int>(std::ceil(speed * audio->seconds() / desc.seconds * 1.05)));
        audio = engine->speak(desc.text, desc.voice, speed, note);
    }
    if (audio) {
        // A volume of 0.5 or more leaves the speech as it is; below that it is scaled down, 0.3 to
        // a factor of 0.6.
        for (float& s : audio->samples)
            s *= static_cast<float>(std::min(1.0, desc.volume * 2));
        // Without a declared length the speech keeps its own.
        if (desc.seconds > 0) fitLength(*audio, desc.seconds);
    }
    return audio;
}

}  // namespace

ContentBuilder::ContentBuilder(BuildOptions options) : options_(std::move(options)) {}

QStringList ContentBuilder::findLists(const QString& sourceDir, const QString& name) {
    QStringList found;
    QDirIterator it(QDir(sourceDir).absolutePath(), {name}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    // The directory iterator promises no order. Sorting makes builds repeatable and fixes which
    // list comes first, on which backdrops taken from another list depend.
    std::sort(found.begin(), found.end());
    return found;
}

QList<PictureDesc> ContentBuilder::readPictures() const {
    QList<PictureDesc> pictures;
    for (const PictureDesc& desc :
         readLists<PictureDesc>(options_.sourceDir, QStringLiteral("pictures.txt"),
                                QStringLiteral("picture"), readPictureDesc)) {
        // One entry can stand for several pictures. They take its place in the order, so later
        // entries may use them as backdrops.
        pictures.append(expandVariants(desc));
    }
    return pictures;
}

QList<SoundDesc> ContentBuilder::readSounds() const {
    QList<SoundDesc> sounds = readLists<SoundDesc>(options_.sourceDir, QStringLiteral("sounds.txt"),
                                                   QStringLiteral("sound"), readSoundDesc);
    // The greetings' sounds join the listed ones here, and so go through the same check for double
    // paths and the same writing.
    sounds.append(greetingsSounds(readGreetingsFolders(options_.sourceDir)));
    return sounds;
}

QList<BuiltFile> ContentBuilder::build() {
    if (!QFileInfo(options_.sourceDir).isDir()) {
        throw BuildError(
            QStringLiteral("the source folder %1 does not exist").arg(options_.sourceDir));
    }
    const QList<PictureDesc> pictures = readPictures();
    const QList<SoundDesc> sounds = readSounds();
    QHash<QString, QString> seen;
    checkUnique(pictures, seen);
    checkUnique(sounds, seen);
    checkBackdrops(pictures);
    const QList<PlannedFile> files = TextFiles::plan(options_.sourceDir);
    const ReaderCourse readers = readReaderCourse(options_.sourceDir);
    // made by the builder itself; a copy would replace the help or, worse, the pupils' register
    seen.insert(QStringLiteral("help.chm"), QStringLiteral("content/help"));
    seen.insert(UserRegister::relativePath(), QStringLiteral("the builder (the user register)"));
    checkUniqueFiles(files, seen);
    const HelpBook help(QDir(options_.sourceDir).filePath(QStringLiteral("help")));
    // Checked with the other sources, though the help is compiled near the end, so that a fault in
    // it shows before the long work starts.
    if (help.present()) help.check();
    QList<BuiltFile> built;
    built.append(buildGrammarCourse(options_));
    built.append(writeReaderCourse(readers, options_.outDir));
    built.append(buildGreetings(options_));
    for (const PictureDesc& desc : pictures)
        built.append(writePicture(desc));
    for (const SoundDesc& desc : sounds)
        built.append(writeSound(desc));
    for (const PlannedFile& file : files) {
        TextFiles::write(file, options_.outDir);
        built.append({file.path, TextFiles::encodingName(file.encoding)});
    }
    if (help.present()) {
        help.compile(outFile(QStringLiteral("help.chm")));
        built.append({QStringLiteral("help.chm"),
                      QStringLiteral("help, %1 pages").arg(help.pages().size())});
    }
    // The register appears in the result only when ensure() returns true.
    if (UserRegister::ensure(options_.outDir))
        built.append({UserRegister::relativePath(), QStringLiteral("empty user register")});
    return built;
}

// Makes the missing folders on the way, so the functions that write can open the path at once.
QString ContentBuilder::outFile(const QString& path) const {
    const QString file = QDir(options_.outDir).filePath(path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(file));
    }
    return file;
}

BuiltFile ContentBuilder::writePicture(const PictureDesc& desc) {
    QImage backdrop(desc.size, QImage::Format_ARGB32_Premultiplied);
    // The plain colour goes in first and remains wherever the backdrop picture does not reach.
    backdrop.fill(desc.backdrop);
    if (desc.backdropPicture) {
        const QImage& under = drawn_.value(desc.backdropPicture->path.toLower());
        QPainter painter(&backdrop);
        // Cuts out the part that this picture will cover: with an offset of 40, 30 and a size of
        // 100x50 it takes columns 40 to 139 and rows 30 to 79.
        painter.drawImage(QPoint(0, 0), under, QRect(desc.backdropPicture->offset, desc.size));
    }
    const QImage image = paintPicture(desc, backdrop);
    // Stored before any flattening, under the lower-case path by which backdrops are looked up.
    drawn_.insert(desc.path.toLower(), image);
    const QString file = outFile(desc.path);
    // Cursors leave early because they need their transparency, which the flattening below would
    // remove.
    if (QFileInfo(desc.path).suffix().toLower() == QLatin1String("cur")) {
        if (!writeCursor(image, file))
            throw BuildError(QStringLiteral("cannot write %1").arg(file));
        return {desc.path, QStringLiteral("cursor %1x%2").arg(image.width()).arg(image.height())};
    }
    // BMP and JPEG hold no transparency: flatten to plain RGB.
    if (!image.convertToFormat(QImage::Format_RGB32).save(file, saveFormat(desc.path), 92)) {
        throw BuildError(QStringLiteral("cannot write %1").arg(file));
    }
    return {desc.path, QStringLiteral("%1 %2x%3")
                           .arg(kindName(desc.kind))
                           .arg(desc.size.width())
                           .arg(desc.size.height())};
}

BuiltFile ContentBuilder::writeSound(const SoundDesc& desc) {
    Audio audio;
    QString what;
    switch (desc.kind) {
        case SoundKind::Tone:
            audio = synthTone(desc);
            what = QStringLiteral("tone");
            break;
        case SoundKind::Chime:
            audio = synthChime(desc);
            what = QStringLiteral("chime");
            break;
        case SoundKind::Speech: {
            QString note;
            // Without speech, because it is switched off or the engine gave none, a tune made from
            // the text takes its place. The build goes on, and `what` shows in the result which of
            // the two was written.
            auto spoken = options_.useSpeechEngine ? spokenAudio(desc, &note) : std::nullopt;
            what = spoken ? QStringLiteral("speech") : QStringLiteral("speech stand-in tune");
            audio =
                spoken ? std::move(*spoken) : synthSyllables(desc.text, desc.seconds, desc.volume);
            break;
        }
    }
    QString error;
    if (!writeAudio(audio, outFile(desc.path), &error)) throw BuildError(error);
    // The length comes from the samples actually made and not from the declared `seconds`, which
    // may be unset for speech.
    return {desc.path, QStringLiteral("%1 %2 s").arg(what).arg(audio.seconds(), 0, 'f', 1)};
}

}  // namespace tavolin::contentbuild
