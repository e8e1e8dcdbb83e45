#include "contentbuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "audio.h"
#include "grammarwriter.h"
#include "helpbook.h"
#include "picturepainter.h"
#include "soundsynth.h"
#include "speech.h"
#include "textfiles.h"
#include "userregister.h"

namespace tavolin::contentbuild {

namespace {

QString readText(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw BuildError(QStringLiteral("cannot read %1").arg(file));
    return QString::fromUtf8(in.readAll());
}

template <typename Spec, typename Reader>
QList<Spec> readLists(const QString& sourceDir, const QString& listName, const QString& head,
                      Reader read) {
    QList<Spec> specs;
    for (const QString& file : ContentBuilder::findLists(sourceDir, listName)) {
        const QString shown = QDir(QDir(sourceDir).absolutePath()).relativeFilePath(file);
        for (const SourceBlock& block : parseBlocks(readText(file), shown)) {
            if (block.head != head) {
                throw SourceError(shown, block.line,
                                  QStringLiteral("'%1' does not belong in %2 (expected '%3 PATH')")
                                      .arg(block.head, listName, head));
            }
            specs.append(read(block, shown));
        }
    }
    return specs;
}

// Output paths are looked up without regard to letter case, so two entries
// that differ only in case would overwrite each other.
template <typename Spec>
void checkUnique(const QList<Spec>& specs, QHash<QString, QString>& seen) {
    for (const Spec& spec : specs) {
        const QString key = spec.path.toLower();
        const QString here = QStringLiteral("%1:%2").arg(spec.sourceFile).arg(spec.line);
        if (seen.contains(key)) {
            throw SourceError(
                spec.sourceFile, spec.line,
                QStringLiteral("'%1' is already made at %2").arg(spec.path, seen[key]));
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

void checkBackdrops(const QList<PictureSpec>& specs) {
    QSet<QString> earlier;
    for (const PictureSpec& spec : specs) {
        if (spec.backdropPicture && !earlier.contains(spec.backdropPicture->path.toLower())) {
            throw SourceError(
                spec.sourceFile, spec.line,
                QStringLiteral("backdrop '%1' must be a picture listed before this one")
                    .arg(spec.backdropPicture->path));
        }
        earlier.insert(spec.path.toLower());
    }
}

const char* saveFormat(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp")) return "BMP";
    if (ext == QLatin1String("png")) return "PNG";
    return "JPG";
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
        case PictureKind::Background:
            break;
    }
    return QStringLiteral("background");
}

// Speech read by the engine, made to fit the declared length: spoken faster
// when too long, padded with silence when short.
std::optional<Audio> spokenAudio(const SoundSpec& spec, QString* note) {
    const auto engine = SpeechEngine::find();
    if (!engine) return std::nullopt;
    int speed = 150;
    auto audio = engine->speak(spec.text, spec.voice, speed, note);
    if (audio && spec.seconds > 0 && audio->seconds() > spec.seconds) {
        speed = std::min(
            400, static_cast<int>(std::ceil(speed * audio->seconds() / spec.seconds * 1.05)));
        audio = engine->speak(spec.text, spec.voice, speed, note);
    }
    if (audio) {
        for (float& s : audio->samples)
            s *= static_cast<float>(std::min(1.0, spec.volume * 2));
        if (spec.seconds > 0) fitLength(*audio, spec.seconds);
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
    std::sort(found.begin(), found.end());
    return found;
}

QList<PictureSpec> ContentBuilder::readPictures() const {
    QList<PictureSpec> pictures;
    for (const PictureSpec& spec :
         readLists<PictureSpec>(options_.sourceDir, QStringLiteral("pictures.txt"),
                                QStringLiteral("picture"), readPictureSpec)) {
        pictures.append(expandVariants(spec));
    }
    return pictures;
}

QList<SoundSpec> ContentBuilder::readSounds() const {
    return readLists<SoundSpec>(options_.sourceDir, QStringLiteral("sounds.txt"),
                                QStringLiteral("sound"), readSoundSpec);
}

QList<BuiltFile> ContentBuilder::build() {
    if (!QFileInfo(options_.sourceDir).isDir()) {
        throw BuildError(
            QStringLiteral("the source folder %1 does not exist").arg(options_.sourceDir));
    }
    const QList<PictureSpec> pictures = readPictures();
    const QList<SoundSpec> sounds = readSounds();
    QHash<QString, QString> seen;
    checkUnique(pictures, seen);
    checkUnique(sounds, seen);
    checkBackdrops(pictures);
    const QList<PlannedFile> files = TextFiles::plan(options_.sourceDir);
    // made by the builder itself; a copy would replace the help or, worse, the pupils' register
    seen.insert(QStringLiteral("help.chm"), QStringLiteral("content/help"));
    seen.insert(UserRegister::relativePath(), QStringLiteral("the builder (the user register)"));
    checkUniqueFiles(files, seen);
    const HelpBook help(QDir(options_.sourceDir).filePath(QStringLiteral("help")));
    if (help.present()) help.check();
    QList<BuiltFile> built;
    built.append(buildGrammarCourse(options_));
    for (const PictureSpec& spec : pictures)
        built.append(writePicture(spec));
    for (const SoundSpec& spec : sounds)
        built.append(writeSound(spec));
    for (const PlannedFile& file : files) {
        TextFiles::write(file, options_.outDir);
        built.append({file.path, TextFiles::encodingName(file.encoding)});
    }
    if (help.present()) {
        help.compile(outFile(QStringLiteral("help.chm")));
        built.append({QStringLiteral("help.chm"),
                      QStringLiteral("help, %1 pages").arg(help.pages().size())});
    }
    if (UserRegister::ensure(options_.outDir))
        built.append({UserRegister::relativePath(), QStringLiteral("empty user register")});
    return built;
}

QString ContentBuilder::outFile(const QString& path) const {
    const QString file = QDir(options_.outDir).filePath(path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(file));
    }
    return file;
}

BuiltFile ContentBuilder::writePicture(const PictureSpec& spec) {
    QImage backdrop(spec.size, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(spec.backdrop);
    if (spec.backdropPicture) {
        const QImage& under = drawn_.value(spec.backdropPicture->path.toLower());
        QPainter painter(&backdrop);
        painter.drawImage(QPoint(0, 0), under, QRect(spec.backdropPicture->offset, spec.size));
    }
    const QImage image = paintPicture(spec, backdrop);
    drawn_.insert(spec.path.toLower(), image);
    const QString file = outFile(spec.path);
    // BMP and JPEG hold no transparency: flatten to plain RGB.
    if (!image.convertToFormat(QImage::Format_RGB32).save(file, saveFormat(spec.path), 92)) {
        throw BuildError(QStringLiteral("cannot write %1").arg(file));
    }
    return {spec.path, QStringLiteral("%1 %2x%3")
                           .arg(kindName(spec.kind))
                           .arg(spec.size.width())
                           .arg(spec.size.height())};
}

BuiltFile ContentBuilder::writeSound(const SoundSpec& spec) {
    Audio audio;
    QString what;
    switch (spec.kind) {
        case SoundKind::Tone:
            audio = synthTone(spec);
            what = QStringLiteral("tone");
            break;
        case SoundKind::Chime:
            audio = synthChime(spec);
            what = QStringLiteral("chime");
            break;
        case SoundKind::Speech: {
            QString note;
            auto spoken = options_.useSpeechEngine ? spokenAudio(spec, &note) : std::nullopt;
            what = spoken ? QStringLiteral("speech") : QStringLiteral("speech stand-in tune");
            audio =
                spoken ? std::move(*spoken) : synthSyllables(spec.text, spec.seconds, spec.volume);
            break;
        }
    }
    QString error;
    if (!writeAudio(audio, outFile(spec.path), &error)) throw BuildError(error);
    return {spec.path, QStringLiteral("%1 %2 s").arg(what).arg(audio.seconds(), 0, 'f', 1)};
}

}  // namespace tavolin::contentbuild
