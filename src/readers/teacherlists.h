#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin {

// The files of the teacher materials: for section 1, 2, 3 ("prog", "sygl",
// "hash") a list of titles, line k (from 1) naming page k, the pages
// themselves and, for sections 2 and 3, a file of headings.
namespace teacherfiles {

// "prog", "sygl", "hash"; empty outside 1..3.
QString sectionName(int section);
// "./data/teach/" + name + ".sav"
QString listPath(int section);
// "./data/teach/inf/" + name + ".sav" (sections 2 and 3)
QString headingsPath(int section);
// "file://" + program folder + "/data/teach/" + name + "/" + page + ".htm"
QString pageAddress(const QString& programFolder, int section, int page);

// The titles of a list file, one a line; a final line break ends the last
// title, it does not add an empty one.
QStringList parseTitles(const QString& text);

struct Heading {
    QString title;
    QString subtitle;
};

// The heading of page `page` in the text of a headings file: the first line
// whose text before its first "." reads as the number `page` gives the title
// (that line from its fourth character on) and the line after it the second
// line. Lines that name no number are skipped. nullopt when no line names
// the page.
std::optional<Heading> headingOf(const QString& headingsText, int page);

// Section 1 has no headings file: the first title belongs to the language
// curriculum, every other one to the literature curriculum.
QString firstSectionTitle(int page);

}  // namespace teacherfiles
}  // namespace tavolin
