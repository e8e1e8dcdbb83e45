/*
 * Works out which files go into the built content and with which bytes, and writes them on
 * request. plan() visits the files folder of each area, chooses an encoding from the encoding.list
 * rules or else from the extension, checks it against the charset a page declares, and converts.
 * It writes nothing itself, so a fault in a source shows up before write() is called for the
 * result. Sources destined for cp1251 are themselves stored as UTF-8; files planned as plain bytes
 * pass through unchanged.
 */
#include "textfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#include "contentbuilder.h"
#include "platform/textcodec.h"
#include "sourcefile.h"

namespace tavolin::contentbuild {

namespace {

const QString kListName = QStringLiteral("encoding.list");

// The pattern is matched against the bare file name, so a rule cannot refer to a folder.
struct Rule {
    QRegularExpression pattern;
    FileEncoding encoding;
};

QByteArray readBytes(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw BuildError(QStringLiteral("cannot read %1").arg(file));
    return in.readAll();
}

QString fromUtf8Checked(const QByteArray& bytes, const QString& shown) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        const int line = static_cast<int>(
            QString::fromUtf8(bytes).left(text.indexOf(QChar::ReplacementCharacter)).count('\n'));
        throw SourceError(shown, line + 1, QStringLiteral("the file is not UTF-8 text"));
    }
    return text;
}

std::optional<FileEncoding> encodingFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return FileEncoding::Utf8;
    if (n == QLatin1String("cp1251") || n == QLatin1String("windows-1251"))
        return FileEncoding::Cp1251;
    if (n == QLatin1String("bytes")) return FileEncoding::Bytes;
    // An unknown name is left to the caller, which knows the line to report.
    return std::nullopt;
}

// The rules of one encoding.list, in their order.
QList<Rule> readRules(const QString& file, const QString& shown) {
    QList<Rule> rules;
    const QStringList lines = fromUtf8Checked(readBytes(file), shown).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // Exactly two fields are required, so a glob cannot contain a blank.
        const auto encoding = parts.size() == 2 ? encodingFromName(parts[1]) : std::nullopt;
        if (!encoding) {
            throw SourceError(shown, i + 1,
                              QStringLiteral("'%1' is not 'GLOB utf-8|cp1251|bytes'").arg(line));
        }
        // The glob is converted without anchors and then wrapped in its own, so it must cover the
        // whole name: "*.txt" takes "a.txt" and "A.TXT" but not "a.txt.bak".
        const QString regex = QRegularExpression::wildcardToRegularExpression(
            parts[0], QRegularExpression::UnanchoredWildcardConversion);
        rules.append({QRegularExpression(QStringLiteral("^(?:%1)$").arg(regex),
                                         QRegularExpression::CaseInsensitiveOption),
                      *encoding});
    }
    return rules;
}

// Reads the encoding lists of a files/ folder once and answers for each file.
class EncodingRules {
  public:
    EncodingRules(QString root, QString shownRoot)
        : root_(std::move(root)), shownRoot_(std::move(shownRoot)) {}

    std::optional<FileEncoding> lookup(const QString& file) {
        const QString name = QFileInfo(file).fileName();
        QDir dir = QFileInfo(file).absoluteDir();
        while (true) {
            // Within one list the first matching rule wins, so narrow globs belong above broad
            // ones.
            for (const Rule& rule : rulesOf(dir.absolutePath())) {
                if (rule.pattern.match(name).hasMatch()) return rule.encoding;
            }
            // Tested after the rules of the folder, so that the list in the root itself still
            // counts. For a/b/x.txt the lists are asked in the order a/b, a, root, and the nearest
            // match wins. The cdUp() test ends the walk if there is no parent left.
            if (QDir::cleanPath(dir.absolutePath()) == QDir::cleanPath(root_) || !dir.cdUp())
                return std::nullopt;
        }
    }

  private:
    // The reference points into the cache and may be invalidated by a later insert, so finish with
    // it before asking for another folder, as lookup() does.
    const QList<Rule>& rulesOf(const QString& dir) {
        auto it = cache_.find(dir);
        if (it == cache_.end()) {
            const QString list = dir + QLatin1Char('/') + kListName;
            const QString shown =
                shownRoot_ + QLatin1Char('/') + QDir(root_).relativeFilePath(list);
            // A folder without a list is cached as an empty one, which saves looking for the file
            // again.
            it =
                cache_.insert(dir, QFileInfo::exists(list) ? readRules(list, QDir::cleanPath(shown))
                                                           : QList<Rule>());
        }
        return *it;
    }

    QString root_;
    QString shownRoot_;
    QHash<QString, QList<Rule>> cache_;
};

FileEncoding defaultEncoding(const QString& file, const QByteArray& bytes) {
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("sav") || ext == QLatin1String("txt")) return FileEncoding::Cp1251;
    if (ext == QLatin1String("css")) return FileEncoding::Utf8;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) {
        const QString charset = TextFiles::declaredCharset(bytes);
        // A page that declares some other charset also lands on cp1251 here; checkPageCharset then
        // rejects it unless a rule chose plain bytes.
        return charset == QLatin1String("utf-8") ? FileEncoding::Utf8 : FileEncoding::Cp1251;
    }
    return FileEncoding::Bytes;
}

void checkPageCharset(const PlannedFile& file, const QByteArray& source) {
    const QString ext = QFileInfo(file.path).suffix().toLower();
    if (ext != QLatin1String("htm") && ext != QLatin1String("html")) return;
    const QString charset = TextFiles::declaredCharset(source);
    // A page that declares nothing fits any encoding, and plain bytes fit any declaration. A page
    // declaring utf-8 under a cp1251 rule is refused, since browsers would be told the wrong
    // charset.
    const bool fits =
        charset.isEmpty() ||
        (file.encoding == FileEncoding::Utf8 && charset == QLatin1String("utf-8")) ||
        (file.encoding == FileEncoding::Cp1251 && charset == QLatin1String("windows-1251")) ||
        file.encoding == FileEncoding::Bytes;
    if (!fits) {
        throw SourceError(file.sourceFile, 1,
                          QStringLiteral("the page declares charset '%1' but is written as %2")
                              .arg(charset, TextFiles::encodingName(file.encoding)));
    }
}

// The files/ folders: content/<area>/files.
QStringList filesFolders(const QString& sourceDir) {
    QStringList folders;
    const QDir source(sourceDir);
    // Sorting by name keeps the order of the plan the same from run to run. Areas without a files
    // folder are passed over.
    for (const QString& area : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString files = source.absoluteFilePath(area + QStringLiteral("/files"));
        if (QFileInfo(files).isDir()) folders.append(files);
    }
    return folders;
}

}  // namespace

QString TextFiles::encodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case FileEncoding::Cp1251:
            return QStringLiteral("cp1251");
        case FileEncoding::Bytes:
            break;
    }
    return QStringLiteral("bytes");
}

QString TextFiles::declaredCharset(const QByteArray& page) {
    // <meta charset="utf-8"> or <meta http-equiv=... content="text/html; charset=utf-8">
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*\\bcharset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the tag can be searched before the real encoding
    // is known. A declaration beyond the first 4096 bytes is not seen.
    const auto match = meta.match(QString::fromLatin1(page.left(4096)));
    if (!match.hasMatch()) return {};
    const QString name = match.captured(1).toLower();
    // Short aliases are brought to the one spelling that the comparisons elsewhere expect.
    if (name == QLatin1String("utf8")) return QStringLiteral("utf-8");
    if (name == QLatin1String("cp1251")) return QStringLiteral("windows-1251");
    return name;
}

QByteArray TextFiles::toCoursePage(const QString& text, const QString& sourceFile) {
    QByteArray out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        // Encoding line by line lets a character outside the code page be reported with its line.
        const auto bytes = text::encode(lines[i], &why);
        if (!bytes) {
            throw SourceError(sourceFile, i + 1,
                              QStringLiteral("cannot be written in code page 1251: %1").arg(why));
        }
        out += *bytes;
        // Breaks go back between lines only, so the ending is kept: "a\n" splits into "a" and an
        // empty line and becomes "a\n" again.
        if (i + 1 < lines.size()) out += '\n';
    }
    return out;
}

QList<PlannedFile> TextFiles::plan(const QString& sourceDir) {
    QList<PlannedFile> planned;
    const QDir source(QDir(sourceDir).absolutePath());
    for (const QString& root : filesFolders(sourceDir)) {
        // One rule set per root, because both the upward search and the names shown in errors
        // depend on that root.
        EncodingRules rules(root, source.relativeFilePath(root));
        QStringList found;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        // The directory iterator promises no order, so sorting makes the plan repeatable.
        std::sort(found.begin(), found.end());
        for (const QString& file : found) {
            // The lists steer the build and are not content, in subfolders as well as in the root.
            if (QFileInfo(file).fileName() == kListName) continue;
            PlannedFile out;
            // The output path drops the area: area/files/a/b.htm becomes a/b.htm, while sourceFile
            // keeps the full relative path for messages.
            out.path = QDir(root).relativeFilePath(file);
            out.sourceFile = source.relativeFilePath(file);
            const QByteArray bytes = readBytes(file);
            out.encoding = rules.lookup(file).value_or(defaultEncoding(file, bytes));
            checkPageCharset(out, bytes);
            switch (out.encoding) {
                case FileEncoding::Bytes:
                    out.bytes = bytes;
                    break;
                case FileEncoding::Utf8:
                    // Called for its check alone: it throws on bad UTF-8, and the original bytes
                    // are kept as they are.
                    fromUtf8Checked(bytes, out.sourceFile);
                    out.bytes = bytes;
                    break;
                case FileEncoding::Cp1251:
                    out.bytes =
                        toCoursePage(fromUtf8Checked(bytes, out.sourceFile), out.sourceFile);
                    break;
            }
            planned.append(out);
        }
    }
    return planned;
}

void TextFiles::write(const PlannedFile& file, const QString& outDir) {
    const QString target = QDir(outDir).filePath(file.path);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(target));
    QFile out(target);
    // Truncating removes the tail of a longer earlier file, and a short write counts as a failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(file.bytes) != file.bytes.size()) {
        throw BuildError(QStringLiteral("cannot write %1").arg(target));
    }
}

}  // namespace tavolin::contentbuild
