/*
 * Implements the runs of the kinship command line: naming the terms of a saved tree, and building
 * a tree from a tab-separated text to name or save it. A build file is replayed line by line into
 * a FamilyTree that starts empty, so each line is judged against the persons added before it. The
 * tree then goes either through the naming to text lines, or through a row layout to the writer of
 * the file pair. Every run reports through a KinOutcome, and the first error ends it with status 2
 * and no output.
 */
#include "family/kincommand.h"

#include "family/treefiles.h"
#include "platform/contentpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace tavolin::family {
namespace {

KinOutcome failure(const QString& message) {
    return KinOutcome{2, {}, message};
}

// Starts from an empty table, since fill() keeps entries that are already set.
KinOutcome named(const FamilyTree& tree) {
    TermTable terms;
    KinshipNaming(tree.kinshipFamily()).fill(terms);
    return KinOutcome{0, formatTerms(terms, tree.personCount()), {}};
}

// Spaces around the number are accepted; an empty field, trailing letters or a value too large for
// int give nullopt.
std::optional<int> numberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// personCount must not exceed kMaxPersons, because the table is indexed by position without a
// range check.
QString formatTerms(const TermTable& terms, int personCount) {
    QString out;
    for (int a = 1; a <= personCount; ++a) {
        for (int b = 1; b <= personCount; ++b) {
            if (terms.isEmpty(a, b)) continue;
            out += QStringLiteral("%1\t%2\t%3\n").arg(a).arg(b).arg(termText(terms.at(a, b)));
        }
    }
    return out;
}

QString describeRefusal(AddRefusal refusal) {
    switch (refusal) {
        case AddRefusal::None:
            return QStringLiteral("added");
        case AddRefusal::TreeFull:
            return QStringLiteral("the tree holds 50 persons already");
        case AddRefusal::BirthNotNumber:
            return QStringLiteral("the year of birth is not a number");
        case AddRefusal::DeathNotNumber:
            return QStringLiteral("the year of death is not a number");
        case AddRefusal::NameEmpty:
            return QStringLiteral("the name is empty");
        case AddRefusal::NameNotInCodePage:
            return QStringLiteral("the name has a letter outside the course code page");
        case AddRefusal::PicturePathNotInCodePage:
            return QStringLiteral("the picture path has a letter outside the course code page");
        case AddRefusal::PictureUnreadable:
            return QStringLiteral("the picture is missing or is not a picture");
        case AddRefusal::NameTooLong:
            return QStringLiteral("the name is longer than 45 characters of the course code page");
        case AddRefusal::NoRelation:
            return QStringLiteral("no relation is chosen");
        case AddRefusal::DeathBeforeBirth:
            return QStringLiteral("the year of death is before the year of birth");
        case AddRefusal::NoPictureChosen:
            return QStringLiteral("no picture is chosen");
        case AddRefusal::PicturePathTooLong:
            return QStringLiteral("the picture path is longer than 149 characters");
        case AddRefusal::RelationNotOffered:
            return QStringLiteral("the relation is not offered for the selected person");
    }
    // Reached only by a value that matches no case. Without a default label the compiler can warn
    // when a new refusal has no text here.
    return {};
}

KinOutcome kinTerms(const QString& treeFile) {
    QString error;
    // Recovery comes before the read, so that a save interrupted between its renames is not read
    // as a mix of old and new files.
    if (!recoverTree(treeFile, &error)) return failure(error);
    const auto contents = readTreeFiles(treeFile, &error);
    if (!contents) return failure(error);
    FamilyTree tree;
    tree.replacePersons(contents->persons, contents->details);
    return named(tree);
}

namespace {

// The file on this computer of a picture the build file names: "\design\..."
// lies in the family folder of `programFolder`, anything else beside the
// build file.
QString localPicture(const QString& field, const QDir& opsFolder, const QString& programFolder) {
    // A relative path is taken from the build file's folder, not the working directory; an
    // absolute one is kept.
    if (!field.startsWith(QLatin1Char('\\'))) {
        return QDir::cleanPath(opsFolder.absoluteFilePath(field));
    }
    const ContentPaths paths(programFolder);
    // A path that does not resolve becomes an empty string, which the caller still hands to the
    // picture check.
    return paths.resolve(familyFolderOf(programFolder) + field).value_or(QString());
}

// Replays a build file into `tree`; an empty text when every step was taken,
// else the message naming the file and line. Every picture goes through the
// screen's check of a chosen picture.
QString replay(const QString& opsFile, const QString& familyFolder, const QString& programFolder,
               FamilyTree& tree) {
    QFile in(opsFile);
    if (!in.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1: cannot be read: %2").arg(opsFile, in.errorString());
    }
    // Fifty persons take a few kilobytes; a larger file is not a build file.
    constexpr qint64 kLargestBuildFile = 1024 * 1024;
    // The size is tested before readAll(), so an oversized file is never loaded into memory.
    if (in.size() > kLargestBuildFile) {
        return QStringLiteral("%1: larger than a build file (1 MB)").arg(opsFile);
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QDir opsFolder = QFileInfo(opsFile).absoluteDir();
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Blank lines are counted too, so the number matches what a text editor shows.
        const QString where = QStringLiteral("%1 line %2: ").arg(opsFile).arg(i + 1);
        // Also skips the empty piece that split() leaves after a final newline, and a line holding
        // only tabs.
        if (line.trimmed().isEmpty()) continue;
        if (!headerSeen) {
            if (line != QLatin1String(kBuildHeader)) {
                return (where + QStringLiteral("the header must be \"%1\"")
                                    .arg(QString(kBuildHeader).replace('\t', ' ')));
            }
            headerSeen = true;
            continue;
        }
        QStringList fields = line.split(QLatin1Char('\t'));
        // Death and picture may be left off the end of a line; the loop below pads them, so
        // fields[5] and fields[6] always exist.
        if (fields.size() < 5 || fields.size() > 7) {
            return (where +
                    QStringLiteral("expected 7 tab-separated fields, found %1").arg(fields.size()));
        }
        while (fields.size() < 7)
            fields << QString();
        const auto n = numberOf(fields[0]);
        // Positions must run without gaps: with two persons in the tree, the next line must say 3.
        if (!n || *n != tree.personCount() + 1) {
            return (where +
                    QStringLiteral("n must be %1, the next position").arg(tree.personCount() + 1));
        }
        const auto selected = numberOf(fields[1]);
        // While the tree is empty only 0 passes, so the first person's line has to select 0.
        if (!selected || *selected < 0 || *selected > tree.personCount()) {
            return (where + QStringLiteral("selected must be 0 to %1").arg(tree.personCount()));
        }
        NewPerson input;
        // An empty relation is not refused here but left unset for the tree's own checks to judge.
        if (!fields[2].isEmpty()) {
            input.relation = relationFromWord(fields[2]);
            if (!input.relation) {
                return (where + QStringLiteral("\"%1\" is not a relation (хүбүүн, "
                                               "басаган, һамган, нүхэр, эсэгэ)")
                                    .arg(fields[2]));
            }
        }
        input.name = fields[3];
        input.birthText = fields[4];
        input.deathText = fields[5];
        // input.picture is the name given to the tree, under familyFolder for a stock picture; the
        // file actually examined comes from localPicture() and may lie elsewhere.
        if (!fields[6].isEmpty()) {
            input.pictureWanted = true;
            // "\design\..." names a picture of the family folder.
            input.picture = fields[6].startsWith(QLatin1Char('\\'))
                                ? familyFolder + fields[6]
                                : QDir::cleanPath(opsFolder.absoluteFilePath(fields[6]));
        }
        // The picture file is opened for checking only after the typed fields pass, and AddPerson
        // runs only when both checks do. AddPerson can still refuse by itself.
        AddRefusal refusal = tree.checkBeforePicture(input, *selected);
        if (refusal == AddRefusal::None && !input.picture.isEmpty()) {
            refusal = checkPictureFile(localPicture(fields[6], opsFolder, programFolder));
        }
        if (refusal == AddRefusal::None) refusal = tree.AddPerson(input, *selected, familyFolder);
        if (refusal != AddRefusal::None) {
            return (where + QStringLiteral("refused: ") + describeRefusal(refusal));
        }
    }
    // Also the result for a file of blank lines only. A header with no persons is accepted and
    // leaves the tree empty.
    if (!headerSeen) return opsFile + QStringLiteral(": the file is empty");
    return {};
}

// Places the persons in rows by generation, eldest generation on top, in the
// order they were added.
void layOut(const FamilyTree& tree, TreeFileContents& contents) {
    // The eldest generation has the smallest number, as ancestors count down from 0. Starting at 0
    // also covers an empty tree.
    int highest = 0;
    for (int i = 1; i <= tree.personCount(); ++i) {
        highest = std::min(highest, tree.person(i).generation);
    }
    std::map<int, int> placed;
    for (int i = 1; i <= tree.personCount(); ++i) {
        const int generation = tree.person(i).generation;
        PersonDetails details = tree.details(i);
        // With generations -1, 0 and 1 present, highest is -1 and the rows start at 20, 190 and
        // 360.
        details.top = 20 + (generation - highest) * 170;
        // A generation's counter starts at 0 on first use, so its persons stand at 20, 150, 280
        // and so on.
        details.left = 20 + placed[generation]++ * 130;
        details.width = details.height = 100;
        details.deathYear = tree.deathYear(i);
        // Both lists grow together, so the same index means the same person in each.
        contents.persons.push_back(tree.person(i));
        contents.details.push_back(details);
    }
}

QString programFolderOr(const QString& programFolder) {
    // applicationDirPath() needs an application object; without one the empty folder is passed on
    // unchanged.
    if (!programFolder.isEmpty() || !QCoreApplication::instance()) return programFolder;
    return QCoreApplication::applicationDirPath();
}

}  // namespace

KinOutcome kinBuild(const QString& opsFile, const QString& familyFolder,
                    const QString& programFolder) {
    FamilyTree tree;
    if (const QString error = replay(opsFile, familyFolder, programFolderOr(programFolder), tree);
        !error.isEmpty()) {
        return failure(error);
    }
    return named(tree);
}

KinOutcome kinSave(const QString& opsFile, const QString& base, const QString& familyFolder,
                   const QString& programFolder) {
    FamilyTree tree;
    if (const QString error = replay(opsFile, familyFolder, programFolderOr(programFolder), tree);
        !error.isEmpty()) {
        return failure(error);
    }
    // Nothing is written until the whole build file has been replayed, so a refused line leaves
    // existing tree files untouched.
    TreeFileContents contents;
    layOut(tree, contents);
    QString error;
    if (!writeTreeFiles(base, contents, &error)) return failure(error);
    // A successful save prints the names of the two files, one per line, instead of terms.
    return KinOutcome{
        0, QStringLiteral("%1\n%2\n").arg(treeFileName(base), detailFileName(base)), {}};
}

}  // namespace tavolin::family
