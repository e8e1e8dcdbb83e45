#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavolin::webtext {

// The charset a page declares in a META element (<meta charset=...> or the
// content type of <meta http-equiv="Content-Type" ...>), lower case; empty
// when it declares none.
QString declaredCharset(const QByteArray& page);

// The text of a page file. A byte order mark or a declared charset decides
// the decoding; the course's own pages declare windows-1251 or nothing, and
// both mean the course code page with its Buryat letters.
QString decodePage(const QByteArray& page);

// Style sheets are read as UTF-8 unless the bytes are not valid UTF-8, in
// which case they were written in the course code page.
QString decodeStyleSheet(const QByteArray& css);

// The href of every <link rel="stylesheet"> of the page, in page order.
QStringList linkedStyleSheets(const QString& html);

// Colour attributes written as bare hex digits (BGCOLOR="FFFFE1"), which the
// course's pages use and browsers accept, given the "#" Qt's reader needs.
QString withHashedColours(const QString& html);

// What the view agrees to lay out. A larger page, or one whose tables or
// other elements nest deeper, would take minutes to lay out or exhaust the
// stack; such a page is refused before layout.
constexpr qsizetype kMaxPageBytes = 4 * 1024 * 1024;
constexpr int kMaxTableNesting = 8;
constexpr int kMaxNesting = 128;

// Whether a page of that many bytes whose text is `html` stays within the
// limits above. Elements whose end tag may be left out (p, li, td, ...) and
// empty ones (br, img, ...) do not count towards the nesting.
bool showable(qsizetype bytes, const QString& html);

}  // namespace tavolin::webtext
