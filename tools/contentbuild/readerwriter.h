#pragma once

#include <QList>
#include <QString>

#include "contentbuilder.h"
#include "sourcefile.h"

namespace tavolin::contentbuild {

// The readers of the sample course: content/readers/literature.txt (four
// sections of titles in a tree, each text a page) and content/readers/
// teacher.txt (three sections of teacher pages with their headings).
struct ReaderEntry {
    bool group = false;  // a title that only groups the ones below it
    QString title;
    int level = 0;
    QList<SourceField> body;  // the page's lines in the order written
};

struct ReaderSection {
    int number = 0;
    QString name;   // shown at the foot of the pages
    QString about;  // first line of a headings file
    QList<ReaderEntry> entries;
};

struct TeacherPage {
    QString title;
    QString heading;
    QString subheading;
    QList<SourceField> body;
};

struct TeacherSection {
    int number = 0;
    QString name;
    QString about;
    QList<TeacherPage> pages;
};

struct ReaderCourse {
    QList<ReaderSection> literature;
    QList<TeacherSection> teacher;
    bool present() const { return !literature.isEmpty() || !teacher.isEmpty(); }
};

// Reads content/readers; an empty course when the folder is absent. Throws
// SourceError naming the file and line of a fault (a title more than one
// level deeper than the one above it, a group with nothing below it, a
// section out of range, a heading line the program would take for a page).
ReaderCourse readReaderCourse(const QString& sourceDir);

// Writes the trees, lists, headings and pages; throws BuildError.
QList<BuiltFile> writeReaderCourse(const ReaderCourse& course, const QString& outDir);

// The tree file's text of a literature section: a tab per level, CR LF.
QString literatureTreeText(const ReaderSection& section);

}  // namespace tavolin::contentbuild
