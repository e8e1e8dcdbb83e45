#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavolin {

// CSV as a spreadsheet opens it: UTF-8 with a byte-order mark, commas, CRLF.

// One field: quoted when it holds a comma, quote or line break.
QString csvField(const QString& text);
// A text field that came from a pupil: a leading = + - @ (or a tab or
// carriage return) is defused with an apostrophe, so it never starts a formula.
QString csvTextField(const QString& text);
// Fields already made with csvField or csvTextField, joined and ended by CRLF.
QString csvRow(const QStringList& fields);
// The rows as the bytes of a file, with the byte-order mark.
QByteArray csvDocument(const QString& rows);

}  // namespace tavolin
