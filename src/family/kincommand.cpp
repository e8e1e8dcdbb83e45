#include "family/kincommand.h"

#include "family/treefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavolin::family {
namespace {

KinOutcome failure(const QString& message) {
    return KinOutcome{2, {}, message};
}

KinOutcome named(const FamilyTree& tree) {
    TermTable terms;
    KinshipNaming(tree.kinshipFamily()).fill(terms);
    return KinOutcome{0, formatTerms(terms, tree.personCount()), {}};
}

std::optional<int> numberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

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
    return {};
}

KinOutcome kinTerms(const QString& treeFile) {
    QString error;
    const auto contents = readTreeFiles(treeFile, &error);
    if (!contents) return failure(error);
    FamilyTree tree;
    tree.replacePersons(contents->persons, contents->details);
    return named(tree);
}

KinOutcome kinBuild(const QString& opsFile, const QString& familyFolder) {
    QFile in(opsFile);
    if (!in.open(QIODevice::ReadOnly)) {
        return failure(QStringLiteral("%1: cannot be read: %2").arg(opsFile, in.errorString()));
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QDir opsFolder = QFileInfo(opsFile).absoluteDir();
    FamilyTree tree;
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString where = QStringLiteral("%1 line %2: ").arg(opsFile).arg(i + 1);
        if (line.trimmed().isEmpty()) continue;
        if (!headerSeen) {
            if (line != QLatin1String(kBuildHeader)) {
                return failure(where + QStringLiteral("the header must be \"%1\"")
                                           .arg(QString(kBuildHeader).replace('\t', ' ')));
            }
            headerSeen = true;
            continue;
        }
        QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 5 || fields.size() > 7) {
            return failure(
                where +
                QStringLiteral("expected 7 tab-separated fields, found %1").arg(fields.size()));
        }
        while (fields.size() < 7)
            fields << QString();
        const auto n = numberOf(fields[0]);
        if (!n || *n != tree.personCount() + 1) {
            return failure(
                where +
                QStringLiteral("n must be %1, the next position").arg(tree.personCount() + 1));
        }
        const auto selected = numberOf(fields[1]);
        if (!selected || *selected < 0 || *selected > tree.personCount()) {
            return failure(where +
                           QStringLiteral("selected must be 0 to %1").arg(tree.personCount()));
        }
        NewPerson input;
        if (!fields[2].isEmpty()) {
            input.relation = relationFromWord(fields[2]);
            if (!input.relation) {
                return failure(where + QStringLiteral("\"%1\" is not a relation (хүбүүн, "
                                                      "басаган, һамган, нүхэр, эсэгэ)")
                                           .arg(fields[2]));
            }
        }
        input.name = fields[3];
        input.birthText = fields[4];
        input.deathText = fields[5];
        if (!fields[6].isEmpty()) {
            input.pictureWanted = true;
            input.picture = QDir::cleanPath(opsFolder.absoluteFilePath(fields[6]));
        }
        const AddRefusal refusal = tree.AddPerson(input, *selected, familyFolder);
        if (refusal != AddRefusal::None) {
            return failure(where + QStringLiteral("refused: ") + describeRefusal(refusal));
        }
    }
    if (!headerSeen) return failure(opsFile + QStringLiteral(": the file is empty"));
    return named(tree);
}

}  // namespace tavolin::family
