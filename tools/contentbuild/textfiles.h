#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavolin::contentbuild {

// How a file of a files/ folder is written into the program folder.
enum class FileEncoding {
    Bytes,   // copied byte for byte
    Utf8,    // checked to be UTF-8 and copied
    Cp1251,  // UTF-8 source written in the course code page (Buryat letters mapped)
};

// One file to write: where, what, and from which source.
struct PlannedFile {
    QString path;        // relative to the program folder
    QString sourceFile;  // as shown in messages, relative to the content folder
    FileEncoding encoding = FileEncoding::Bytes;
    QByteArray bytes;  // already encoded
};

// The files below every "files" folder of a content folder
// (content/<area>/files/...), copied to the same relative path of the
// program folder. The encoding of a file follows its name and content:
//   *.sav, *.txt               code page 1251
//   *.htm, *.html              UTF-8 when the page declares charset utf-8,
//                              else code page 1251
//   *.css                      UTF-8
//   anything else              bytes as they are
// An "encoding.list" in a folder below files/ overrides this for the files
// of that folder and the folders below it: lines "GLOB utf-8|cp1251|bytes",
// the first matching line of the nearest list wins. The lists themselves are
// not copied.
class TextFiles {
  public:
    // Reads and encodes every file; throws SourceError naming the file and
    // line of a character the course code page has no byte for, or of a
    // faulty encoding.list line.
    static QList<PlannedFile> plan(const QString& sourceDir);

    // Writes planned files; throws BuildError when one cannot be written.
    static void write(const PlannedFile& file, const QString& outDir);

    // The charset a page declares in a <meta> tag, lower case; empty if none.
    static QString declaredCharset(const QByteArray& page);

    // Encodes UTF-8 text line by line so that a failure can name its line.
    static QByteArray toCoursePage(const QString& text, const QString& sourceFile);

    static QString encodingName(FileEncoding encoding);
};

}  // namespace tavolin::contentbuild
