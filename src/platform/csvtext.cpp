/*
 * Builds CSV from the inside out: fields are escaped first, then joined into rows, and the
 * concatenated rows are encoded once, because csvRow itself escapes nothing.
 */
#include "platform/csvtext.h"

#include <algorithm>

namespace tavolin {

QString csvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); })) {
        return text;
    }
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvTextField(const QString& text) {
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStart.contains(text.front())) {
        return csvField(QLatin1Char('\'') + text);
    }
    return csvField(text);
}

QString csvRow(const QStringList& fields) {
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QByteArray csvDocument(const QString& rows) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + rows.toUtf8();
}

}  // namespace tavolin
