/*
 * Works out the file names, titles and headings of the teacher materials from a section and page
 * number. The functions hold no state and open no files: the caller reads the text and passes it
 * in.
 */
#include "readers/teacherlists.h"

#include "platform/treetext.h"

namespace tavolin::teacherfiles {

QString sectionName(int section) {
    switch (section) {
        case 1:
            return QStringLiteral("prog");
        case 2:
            return QStringLiteral("sygl");
        case 3:
            return QStringLiteral("hash");
        default:
            return {};
    }
}

QString listPath(int section) {
    return QStringLiteral("./data/teach/%1.sav").arg(sectionName(section));
}

QString headingsPath(int section) {
    return QStringLiteral("./data/teach/inf/%1.sav").arg(sectionName(section));
}

QString pageAddress(const QString& programFolder, int section, int page) {
    return QStringLiteral("file://%1/data/teach/%2/%3.htm")
        .arg(programFolder, sectionName(section))
        .arg(page);
}

QStringList parseTitles(const QString& text) {
    QStringList lines = textLines(text);
    // Only one empty line is dropped at the end; empty lines elsewhere stay, because a title's
    // position is its page number.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

std::optional<Heading> headingOf(const QString& headingsText, int page) {
    const QStringList lines = textLines(headingsText);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype point = line.indexOf(QLatin1Char('.'));
        if (point < 0) continue;
        bool isNumber = false;
        const int number = line.left(point).trimmed().toInt(&isNumber);
        // Text before the point that is no number, as in "see p. 4", fails the conversion and is
        // passed over like a wrong number.
        if (!isNumber || number != page) continue;
        // The cut is fixed at three characters: "4. Name" gives "Name". A heading on the last line
        // gets an empty subtitle.
        return Heading{line.mid(3), i + 1 < lines.size() ? lines.at(i + 1) : QString()};
    }
    return std::nullopt;
}

QString firstSectionTitle(int page) {
    return page == 1 ? QStringLiteral("Буряад хэлэн (5-9 классуд)")
                     : QStringLiteral("Буряад литература (5-11 классуд)");
}

}  // namespace tavolin::teacherfiles
