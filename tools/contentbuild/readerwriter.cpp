/*
 * Turns two text sources into HTML pages and the index files that list them. readReaderCourse
 * parses each source into blocks and checks them on the way, throwing at the first fault it meets,
 * so writeReaderCourse can rely on the section ranges and levels. A literature entry's position in
 * its section ties its line in the tree to its page file, while teacher pages are counted from 1.
 * Index files and pages pass through text::encode; the style sheets are written as plain bytes.
 */
#include "readerwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/textcodec.h"

namespace tavolin::contentbuild {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString readUtf8(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw SourceError(file, 0, QStringLiteral("cannot be read"));
    return QString::fromUtf8(in.readAll());
}

// Reports the field's own line, not the block's. Later code leans on this check: the body writers
// treat whatever key is left over as the last one they know.
void checkKeys(const SourceBlock& block, const QString& file, const QStringList& known) {
    for (const SourceField& f : block.fields) {
        if (!known.contains(f.key)) {
            throw SourceError(file, f.line,
                              QStringLiteral("unknown key '%1' for a %2").arg(f.key, block.head));
        }
    }
}

// A missing key and a key with an empty value both come back as an empty string, so callers can't
// tell them apart. The separate flag makes a repeated key an error even when its first value was
// empty.
QString single(const SourceBlock& block, const QString& file, const QString& key) {
    QString found;
    bool seen = false;
    for (const SourceField& f : block.fields) {
        if (f.key != key) continue;
        if (seen) throw SourceError(file, f.line, QStringLiteral("'%1' is given twice").arg(key));
        seen = true;
        found = f.value;
    }
    return found;
}

// Keeps the fields in source order with different keys still interleaved, because that order is
// the order on the page. Keys such as "level" or "heading" are left out here, having been read by
// single().
QList<SourceField> bodyOf(const SourceBlock& block, const QStringList& keys) {
    QList<SourceField> body;
    for (const SourceField& f : block.fields)
        if (keys.contains(f.key)) body.append(f);
    return body;
}

// With last = 4, "1" to "4" pass, while "0", "5", an empty argument and "two" throw. teacherName
// uses the result as an array index, so the range has to be settled here.
int sectionNumber(const SourceBlock& block, const QString& file, int last) {
    bool ok = false;
    const int number = block.argument.toInt(&ok);
    if (!ok || number < 1 || number > last)
        throw SourceError(file, block.line,
                          QStringLiteral("a section is numbered 1 to %1").arg(last));
    return number;
}

// The program reads a heading line as page k when the text before its
// first "." is the number k; a second line or the file's first line must
// not look like one.
void checkNotNumbered(const QString& text, const QString& file, int line) {
    // "3. Plan" and " 12 . Plan" are rejected, since the trimmed text before the point is a
    // number. "Part 3. Plan", "3" and an empty text pass.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    bool number = false;
    if (point >= 0) text.left(point).trimmed().toInt(&number);
    if (number)
        throw SourceError(file, line,
                          QStringLiteral("'%1' would be read as the heading of a page").arg(text));
}

void readLiterature(const QString& file, ReaderCourse& course) {
    for (const SourceBlock& block : parseBlocks(readUtf8(file), file)) {
        if (block.head == QLatin1String("section")) {
            checkKeys(block, file, {"name"});
            // The two trailing values leave the about text and the entry list empty; the blocks
            // that follow fill the entries.
            course.literature.append(
                {sectionNumber(block, file, 4), single(block, file, "name"), QString(), {}});
            continue;
        }
        if (block.head != QLatin1String("group") && block.head != QLatin1String("text"))
            throw SourceError(
                file, block.line,
                QStringLiteral("unknown entry '%1' (section, group, text)").arg(block.head));
        if (course.literature.isEmpty())
            throw SourceError(file, block.line, QStringLiteral("a title before any section"));
        // Blocks belong to the section most recently opened. The reference is taken anew for each
        // block, as appending a section may move the list's elements.
        ReaderSection& section = course.literature.last();
        const bool group = block.head == QLatin1String("group");
        // A group may carry just a level, so the body collected for it below is empty.
        checkKeys(
            block, file,
            group ? QStringList{"level"} : QStringList{"level", "p", "ru", "verse", "q", "a"});
        const QString levelText = single(block, file, "level");
        // Starts out true so that a block without a level passes as level 0; toInt clears it when
        // a given level is not a number.
        bool ok = true;
        const int level = levelText.isEmpty() ? 0 : levelText.toInt(&ok);
        // The first entry of a section must be at level 0, and a later one may go one step deeper
        // than the entry before it. After level 1, levels 0, 1 and 2 are accepted and 3 throws;
        // going back up may skip levels.
        const int deepest = section.entries.isEmpty() ? 0 : section.entries.last().level + 1;
        if (!ok || level < 0 || level > deepest)
            throw SourceError(file, block.line,
                              QStringLiteral("'%1' is at level %2; the deepest it can be is %3")
                                  .arg(block.argument, levelText)
                                  .arg(deepest));
        // The entry after a group must lie deeper than the group. After a group at level 1, an
        // entry at level 2 belongs to it, but one at level 1 or 0 shows that the group was left
        // empty.
        if (!section.entries.isEmpty() && section.entries.last().group &&
            level <= section.entries.last().level)
            throw SourceError(
                file, block.line,
                QStringLiteral("the group above '%1' has nothing in it").arg(block.argument));
        // A given level takes up one field, so a text whose single field is "level: 1" has no body
        // line and is refused.
        if (!group && block.fields.size() == (levelText.isEmpty() ? 0 : 1))
            throw SourceError(file, block.line,
                              QStringLiteral("the text '%1' is empty").arg(block.argument));
        section.entries.append(
            {group, block.argument, level, bodyOf(block, {"p", "ru", "verse", "q", "a"})});
    }
}

void readTeacher(const QString& file, ReaderCourse& course) {
    for (const SourceBlock& block : parseBlocks(readUtf8(file), file)) {
        if (block.head == QLatin1String("section")) {
            checkKeys(block, file, {"name", "about"});
            TeacherSection section{sectionNumber(block, file, 3),
                                   single(block, file, "name"),
                                   single(block, file, "about"),
                                   {}};
            // The about text becomes the first line of the headings file, where a numbered start
            // would be taken for a page.
            checkNotNumbered(section.about, file, block.line);
            course.teacher.append(section);
            continue;
        }
        if (block.head != QLatin1String("page"))
            throw SourceError(file, block.line,
                              QStringLiteral("unknown entry '%1' (section, page)").arg(block.head));
        if (course.teacher.isEmpty())
            throw SourceError(file, block.line, QStringLiteral("a page before any section"));
        TeacherSection& section = course.teacher.last();
        checkKeys(block, file, {"heading", "subheading", "h", "p", "li"});
        TeacherPage page{block.argument, single(block, file, "heading"),
                         single(block, file, "subheading"), bodyOf(block, {"h", "p", "li"})};
        // Matches writeReaderCourse, which writes a headings file for sections 2 and 3 but not for
        // section 1, so a heading is optional there.
        if (section.number > 1 && page.heading.isEmpty())
            throw SourceError(
                file, block.line,
                QStringLiteral("a page of section %1 needs a heading").arg(section.number));
        // The subheading gets a line of its own below the numbered heading, so it must not look
        // like another heading.
        checkNotNumbered(page.subheading, file, block.line);
        section.pages.append(page);
    }
}

QString teacherName(int section) {
    static const char* const names[] = {"prog", "sygl", "hash"};
    // Needs a section from 1 to 3, as readTeacher ensures; other values would index outside the
    // array.
    return QString::fromLatin1(names[section - 1]);
}

// mkpath also succeeds when the folder is already there, so this can be called for each file of a
// folder.
QString outFile(const QString& outDir, const QString& path) {
    const QString file = QDir(outDir).filePath(path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(file));
    return file;
}

void writeBytes(const QString& outDir, const QString& path, const QByteArray& bytes) {
    QFile out(outFile(outDir, path));
    // Truncating drops the content of an earlier build, and a write that takes fewer bytes than
    // given counts as a failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw BuildError(QStringLiteral("cannot write %1").arg(out.fileName()));
}

// Encoding comes before the file is opened, so text that can't be encoded throws without touching
// a file already at that path.
BuiltFile writeCourseText(const QString& outDir, const QString& path, const QString& text,
                          const QString& what) {
    QString error;
    const auto bytes = text::encode(text, &error);
    if (!bytes) throw BuildError(QStringLiteral("%1: %2").arg(path, error));
    writeBytes(outDir, path, *bytes);
    return {path, what};
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The page around a body: the section's style sheet one folder up, the
// title as a headline, the section's name at the foot.
QString page(const QString& title, const QString& body, const QString& foot) {
    // The three values go in with one arg() call, so a "%1" or "%2" inside a title or body stays
    // as text and is not filled in by a later step. The body is inserted as markup and must arrive
    // already escaped; title and foot are escaped here.
    return QStringLiteral(
               "<html>\r\n<head>\r\n<title>%1</title>\r\n"
               "<link rel=\"stylesheet\" href=\"../style.css\">\r\n</head>\r\n"
               "<body>\r\n<h1>%1</h1>\r\n%2<p class=\"foot\">%3</p>\r\n</body>\r\n</html>\r\n")
        .arg(escaped(title), body, escaped(foot));
}

QString literatureBody(const QList<SourceField>& lines) {
    QString html;
    QStringList stanza;
    // Joins the collected verse lines into one paragraph. With nothing collected it does nothing,
    // so several empty verse lines in a row leave no empty paragraphs.
    const auto endStanza = [&] {
        if (stanza.isEmpty()) return;
        html += QStringLiteral("<p class=\"verse\">%1</p>\r\n")
                    .arg(stanza.join(QStringLiteral("<br>")));
        stanza.clear();
    };
    for (const SourceField& line : lines) {
        if (line.key == QLatin1String("verse")) {
            // An empty verse line separates stanzas: verse lines a, b, empty, c give "a<br>b" and
            // "c" as two paragraphs.
            if (line.value.isEmpty())
                endStanza();
            else
                stanza << escaped(line.value);
            continue;
        }
        // A line of another kind closes the open stanza first; otherwise the verses would land
        // after the text that follows them.
        endStanza();
        if (line.key == QLatin1String("p"))
            html += QStringLiteral("<p>%1</p>\r\n").arg(escaped(line.value));
        else if (line.key == QLatin1String("ru"))
            html += QStringLiteral("<p class=\"ru\">%1</p>\r\n").arg(escaped(line.value));
        else if (line.key == QLatin1String("q"))
            html += QStringLiteral("<p class=\"q\">%1</p>\r\n").arg(escaped(line.value));
        else
            html += QStringLiteral("<p class=\"a\">%1</p>\r\n").arg(escaped(line.value));
    }
    // Verses at the very end have no later line to close them.
    endStanza();
    return html;
}

QString teacherBody(const QList<SourceField>& lines) {
    QString html;
    bool inList = false;
    for (const SourceField& line : lines) {
        const bool item = line.key == QLatin1String("li");
        // Tags are written just where the text enters or leaves a run of "li" lines: p, li, li, h
        // gives a paragraph, one list of two items, then the headline.
        if (item != inList) html += item ? QStringLiteral("<ul>\r\n") : QStringLiteral("</ul>\r\n");
        inList = item;
        if (item)
            html += QStringLiteral("<li>%1</li>\r\n").arg(escaped(line.value));
        else if (line.key == QLatin1String("h"))
            html += QStringLiteral("<h2>%1</h2>\r\n").arg(escaped(line.value));
        else
            html += QStringLiteral("<p>%1</p>\r\n").arg(escaped(line.value));
    }
    // A list that runs to the last line is still open here.
    if (inList) html += QStringLiteral("</ul>\r\n");
    return html;
}

// The class names have to match those written by literatureBody and page(), or the lines lose
// their look.
const char* kLiteratureStyle =
    "body { background-color: #fffaf0; color: #3e2723; font-family: 'DejaVu Serif', serif;"
    " font-size: 15px; margin: 14px; }\n"
    "h1 { color: #6d4c41; font-size: 22px; }\n"
    "p { margin-top: 6px; margin-bottom: 6px; }\n"
    "p.ru { color: #8d6e63; font-style: italic; }\n"
    "p.q { font-weight: bold; margin-top: 12px; }\n"
    "p.a { color: #6d4c41; margin-left: 24px; }\n"
    "p.verse { margin-left: 30px; margin-top: 12px; font-size: 16px; }\n"
    "p.foot { color: #a1887f; font-size: 12px; margin-top: 24px; }\n";

const char* kTeacherStyle =
    "body { background-color: #ffffff; color: #1a237e; font-family: 'DejaVu Sans', sans-serif;"
    " font-size: 14px; margin: 14px; }\n"
    "h1 { color: #283593; font-size: 20px; }\n"
    "h2 { color: #3949ab; font-size: 16px; margin-top: 14px; }\n"
    "li { margin-bottom: 4px; }\n"
    "p.foot { color: #9fa8da; font-size: 12px; margin-top: 24px; }\n";

}  // namespace

// One line per entry, groups included, so the zero-based line number equals the entry's index and
// names its page file.
QString literatureTreeText(const ReaderSection& section) {
    QString text;
    for (const ReaderEntry& entry : section.entries)
        text += QString(entry.level, QLatin1Char('\t')) + entry.title + kCrLf;
    return text;
}

ReaderCourse readReaderCourse(const QString& sourceDir) {
    ReaderCourse course;
    const QDir dir(QDir(sourceDir).filePath(QStringLiteral("readers")));
    const QString literature = dir.filePath(QStringLiteral("literature.txt"));
    const QString teacher = dir.filePath(QStringLiteral("teacher.txt"));
    // Each source is optional by itself; a missing one leaves its list empty, and nothing is
    // written for it.
    if (QFileInfo::exists(literature)) readLiterature(literature, course);
    if (QFileInfo::exists(teacher)) readTeacher(teacher, course);
    return course;
}

QList<BuiltFile> writeReaderCourse(const ReaderCourse& course, const QString& outDir) {
    QList<BuiltFile> built;
    if (!course.literature.isEmpty()) {
        writeBytes(outDir, QStringLiteral("data/uran/style.css"), kLiteratureStyle);
        built.append({QStringLiteral("data/uran/style.css"), QStringLiteral("style sheet")});
    }
    for (const ReaderSection& section : course.literature) {
        built.append(writeCourseText(
            outDir, QStringLiteral("data/uran/%1.sav").arg(section.number),
            literatureTreeText(section),
            QStringLiteral("tree of titles, %1 lines").arg(section.entries.size())));
        // Groups use up a number but get no page: with a group at index 0 and two texts after it,
        // the pages are 1.htm and 2.htm. Counting only texts would break the link to the tree
        // lines.
        for (int index = 0; index < section.entries.size(); ++index) {
            const ReaderEntry& entry = section.entries.at(index);
            if (entry.group) continue;
            built.append(writeCourseText(
                outDir, QStringLiteral("data/uran/%1/%2.htm").arg(section.number).arg(index),
                page(entry.title, literatureBody(entry.body), section.name),
                QStringLiteral("text")));
        }
    }
    if (!course.teacher.isEmpty()) {
        writeBytes(outDir, QStringLiteral("data/teach/style.css"), kTeacherStyle);
        built.append({QStringLiteral("data/teach/style.css"), QStringLiteral("style sheet")});
    }
    for (const TeacherSection& section : course.teacher) {
        const QString name = teacherName(section.number);
        // The about line is left out completely when empty, so the file then starts with the first
        // page's heading.
        QString titles, headings = section.about.isEmpty() ? QString() : section.about + kCrLf;
        for (int k = 1; k <= section.pages.size(); ++k) {
            const TeacherPage& p = section.pages.at(k - 1);
            titles += p.title + kCrLf;
            // Each page takes two lines, the second one being there even without a subheading, so
            // the spacing stays regular.
            headings +=
                QStringLiteral("%1. %2").arg(k).arg(p.heading) + kCrLf + p.subheading + kCrLf;
            built.append(writeCourseText(
                outDir, QStringLiteral("data/teach/%1/%2.htm").arg(name).arg(k),
                page(p.title, teacherBody(p.body), section.name), QStringLiteral("teacher page")));
        }
        built.append(writeCourseText(outDir, QStringLiteral("data/teach/%1.sav").arg(name), titles,
                                     QStringLiteral("list of titles")));
        if (section.number > 1)
            built.append(writeCourseText(outDir, QStringLiteral("data/teach/inf/%1.sav").arg(name),
                                         headings, QStringLiteral("headings")));
    }
    return built;
}

}  // namespace tavolin::contentbuild
