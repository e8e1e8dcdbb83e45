#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavolin::text {

// Course text on disk, in stores and on the wire is code page 1251 in which
// the bytes of ї ћ є Ї Ћ Є stand for the Buryat letters ү һ ө Ү Һ Ө.
// Inside the program every text is a QString holding the real letters.

// Every byte has a character, so decoding never fails (0x98, unassigned in
// cp1251, decodes to U+0098 and encodes back).
QString decode(const QByteArray& bytes);

// A text file a teacher may have edited (tree and list files, headings,
// id.txt, Quests.txt): read as UTF-8 when it starts with the UTF-8 mark, or
// when it is valid UTF-8 with letters beyond ASCII, which code page 1251
// Cyrillic text practically never is; otherwise as decode() reads it. Files
// the program writes are always written in the course code page.
QString decodeEditable(const QByteArray& bytes);

// Fails for characters that have no byte in the course code page (the
// Ukrainian ї є, Latin letters with accents, emoji, ...). On failure, `error`
// names the first such character and its position.
std::optional<QByteArray> encode(const QString& text, QString* error = nullptr);

// Whether `c` has a byte in the course code page.
bool canEncode(QChar c);

// The first character of `text` that the course code page lacks (a letter
// outside the page may take two QChars), nullopt when it has all of them.
std::optional<QString> firstUnencodable(const QString& text);

// `text` in the course code page with every character the page lacks
// stored as one "?": for a name written into a course table when the name
// came from elsewhere.
QByteArray encodeReplacing(const QString& text);

}  // namespace tavolin::text
