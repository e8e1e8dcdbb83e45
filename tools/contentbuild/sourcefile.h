#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace tavolin::contentbuild {

// A fault in a content source, named by file and line so that a teacher can
// find the line that needs fixing.
class SourceError : public std::runtime_error {
  public:
    SourceError(const QString& file, int line, const QString& message);
    QString file() const { return file_; }
    int line() const { return line_; }

  private:
    QString file_;
    int line_;
};

struct SourceField {
    QString key;
    QString value;
    int line = 0;
};

// One entry of a list: a head line ("picture images/x.bmp") followed by
// indented "key value" lines.
struct SourceBlock {
    QString head;      // "picture", "sound"
    QString argument;  // the output path
    int line = 0;
    QList<SourceField> fields;
};

// Splits a list into blocks. Lines starting with '#' and blank lines are
// skipped; a head line starts at the left edge, a field line is indented.
// Throws SourceError for a field outside a block or a head without argument.
QList<SourceBlock> parseBlocks(const QString& text, const QString& fileName);

// The fields of a block read one key at a time; every key must be read or it
// is reported as unknown by finish().
class BlockReader {
  public:
    BlockReader(const SourceBlock& block, QString fileName);

    // The value of a key given at most once; `fallback` when it is missing.
    QString value(const QString& key, const QString& fallback = {});
    bool has(const QString& key) const;
    QString required(const QString& key);
    // Every value of a key that may repeat, with its line.
    QList<SourceField> all(const QString& key);
    int lineOf(const QString& key) const;
    [[noreturn]] void fail(const QString& key, const QString& message) const;
    [[noreturn]] void failAtHead(const QString& message) const;
    [[noreturn]] void failAtLine(int line, const QString& message) const;
    // Reports the first key that nothing read.
    void finish() const;

  private:
    const SourceBlock& block_;
    QString fileName_;
    QStringList used_;
};

}  // namespace tavolin::contentbuild
