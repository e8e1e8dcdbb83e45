/*
 * Splits a content list into blocks and then hands out a block's fields by key, keeping line
 * numbers throughout so that faults can be located. parseBlocks checks the layout alone; whether a
 * key is known, repeated or empty is settled later by BlockReader. The reader records the keys it
 * is asked for, and finish() compares the fields with that record, so it belongs after the last
 * read.
 */
#include "sourcefile.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace tavolin::contentbuild {

// The what() text has the form "file:line: message"; file and line are also kept apart for callers
// that need them.
SourceError::SourceError(const QString& file, int line, const QString& message)
    : std::runtime_error(
          QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message).toStdString()),
      file_(file),
      line_(line) {}

namespace {

bool isIndented(const QString& line) {
    return line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'));
}

// "key   some value" -> {"key", "some value"}
std::pair<QString, QString> splitKey(const QString& trimmed) {
    // A tab ends the key as well as a space. Blanks inside the value survive: "text  Hello  world"
    // gives "text" and "Hello  world".
    const qsizetype gap = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (gap < 0) return {trimmed, QString()};
    return {trimmed.left(gap), trimmed.mid(gap).trimmed()};
}

}  // namespace

QList<SourceBlock> parseBlocks(const QString& text, const QString& fileName) {
    QList<SourceBlock> blocks;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString trimmed = raw.trimmed();
        const int lineNo = i + 1;
        // Tested on the trimmed line, so an indented '#' line is a comment too.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        auto [key, value] = splitKey(trimmed);
        // Indentation has to be read from the raw line, as trimming has removed it from the other
        // copy.
        if (!isIndented(raw)) {
            if (value.isEmpty()) {
                throw SourceError(fileName, lineNo,
                                  QStringLiteral("'%1' needs an output path after it").arg(key));
            }
            blocks.append(SourceBlock{key.toLower(), value, lineNo, {}});
            continue;
        }
        if (blocks.isEmpty()) {
            throw SourceError(fileName, lineNo,
                              QStringLiteral("indented line '%1' comes before any entry").arg(key));
        }
        // The key is lower-cased while the value keeps its case. An empty value is accepted here
        // and refused once value() reads it.
        blocks.last().fields.append(SourceField{key.toLower(), value, lineNo});
    }
    return blocks;
}

// The block is held by reference and must outlive the reader.
BlockReader::BlockReader(const SourceBlock& block, QString fileName)
    : block_(block), fileName_(std::move(fileName)) {}

// Asking does not count as reading: a key that is only tested here is still reported by finish().
// Keys are compared exactly, so callers pass them in lower case to match what parseBlocks stores.
bool BlockReader::has(const QString& key) const {
    return std::any_of(block_.fields.begin(), block_.fields.end(),
                       [&](const SourceField& f) { return f.key == key; });
}

int BlockReader::lineOf(const QString& key) const {
    for (const auto& f : block_.fields) {
        if (f.key == key) return f.line;
    }
    // A missing key has no line of its own, so the head line stands in.
    return block_.line;
}

QString BlockReader::value(const QString& key, const QString& fallback) {
    // Going through all() marks the key as read, even when it is missing.
    const QList<SourceField> found = all(key);
    if (found.isEmpty()) return fallback;
    // A repeated key is reported at its second occurrence. A key present without a value is also a
    // fault and does not get the fallback.
    if (found.size() > 1) {
        throw SourceError(
            fileName_, found[1].line,
            QStringLiteral("'%1' is given twice (first on line %2)").arg(key).arg(found[0].line));
    }
    if (found[0].value.isEmpty()) fail(key, QStringLiteral("'%1' has no value").arg(key));
    return found[0].value;
}

QString BlockReader::required(const QString& key) {
    if (!has(key)) failAtHead(QStringLiteral("'%1' is missing").arg(key));
    return value(key);
}

QList<SourceField> BlockReader::all(const QString& key) {
    // Recorded before the search, so that optional keys count as known. Repeated entries do no
    // harm, as finish() asks just for presence.
    used_.append(key);
    QList<SourceField> found;
    for (const auto& f : block_.fields) {
        if (f.key == key) found.append(f);
    }
    return found;
}

void BlockReader::fail(const QString& key, const QString& message) const {
    throw SourceError(fileName_, lineOf(key), message);
}

void BlockReader::failAtHead(const QString& message) const {
    throw SourceError(fileName_, block_.line, message);
}

void BlockReader::failAtLine(int line, const QString& message) const {
    throw SourceError(fileName_, line, message);
}

void BlockReader::finish() const {
    for (const auto& f : block_.fields) {
        if (!used_.contains(f.key)) {
            throw SourceError(fileName_, f.line,
                              QStringLiteral("unknown key '%1' for a %2").arg(f.key, block_.head));
        }
    }
}

}  // namespace tavolin::contentbuild
