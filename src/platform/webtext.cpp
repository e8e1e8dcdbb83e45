/*
 * Prepares course pages for display: bytes become text, old markup is adjusted, and pages too
 * large or too deeply nested are turned down. decodePage picks the encoding from a byte order
 * mark, then from the declared charset, and otherwise uses the course code page; decodeStyleSheet
 * judges by the bytes alone. The remaining functions work on decoded text with patterns or a
 * simple scan, not a full HTML parser. None keeps state between calls beyond constant tables and
 * patterns.
 */
#include "platform/webtext.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/textcodec.h"

namespace tavolin::webtext {
namespace {

// A charset declaration sits in the head, so only the start of a page is searched.
constexpr qsizetype kHeadLength = 8192;

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The names are compared exactly, so the charset must already be in lower case, as declaredCharset
// returns it. The same holds for isUtf8.
bool isCourseCodePage(const QString& charset) {
    static const QStringList names = {
        QStringLiteral("windows-1251"), QStringLiteral("windows1251"), QStringLiteral("cp1251"),
        QStringLiteral("cp-1251"),      QStringLiteral("x-cp1251"),    QStringLiteral("win-1251"),
        QStringLiteral("1251"),
    };
    return names.contains(charset);
}

bool isUtf8(const QString& charset) {
    return charset == QLatin1String("utf-8") || charset == QLatin1String("utf8");
}

// The value of attribute `name` in the attribute text of a tag; empty when absent.
QString attribute(const QString& attributes, const QString& name) {
    // The name must stand at the start or after white space, so looking for "href" does not find
    // "data-href". The value is in group 1, 2 or 3 for double quotes, single quotes or no quotes.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(attributes);
    if (!match.hasMatch()) return {};
    // An empty quoted value falls through to the empty group 3 and gives the same result as a
    // missing attribute.
    if (match.capturedLength(1) > 0) return match.captured(1).trimmed();
    if (match.capturedLength(2) > 0) return match.captured(2).trimmed();
    QString bare = match.captured(3);
    // <link href=bur.css/>: the slash closes the tag, it is not part of the name.
    if (bare.endsWith(QLatin1Char('/'))) bare.chop(1);
    return bare;
}

}  // namespace

QString declaredCharset(const QByteArray& page) {
    // Everything up to "charset" may be other attributes, so this finds both <meta
    // charset="utf-8"> and the longer form with content="text/html; charset=windows-1251".
    static const QRegularExpression pattern(
        QStringLiteral("<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 gives every byte a character, so the ASCII markup can be searched before the real
    // encoding is known.
    const auto match = pattern.match(QString::fromLatin1(page.left(kHeadLength)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString decodePage(const QByteArray& page) {
    // A byte order mark outranks a declared charset. It is cut off so that it does not become a
    // character of the page.
    if (page.startsWith(kUtf8Bom)) return QString::fromUtf8(page.mid(kUtf8Bom.size()));
    if (page.startsWith("\xFF\xFE") || page.startsWith("\xFE\xFF")) {
        // This decoder reads the byte order from the mark itself, so the mark is left in the
        // input.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(page);
    }
    const QString charset = declaredCharset(page);
    if (charset.isEmpty() || isCourseCodePage(charset)) return text::decode(page);
    if (isUtf8(charset)) return QString::fromUtf8(page);
    QStringDecoder decoder(charset.toLatin1().constData());
    // A charset this system cannot decode: the course code page is the best guess.
    if (!decoder.isValid()) return text::decode(page);
    return decoder.decode(page);
}

QString decodeStyleSheet(const QByteArray& css) {
    const QByteArray body = css.startsWith(kUtf8Bom) ? css.mid(kUtf8Bom.size()) : css;
    // Stateless makes a sequence cut off at the end of the sheet an error; otherwise the decoder
    // would hold it back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Storing the result in a QString makes the conversion run here. With auto it would be put
    // off, and hasError would be asked before any byte was decoded.
    const QString decoded = utf8.decode(body);
    if (!utf8.hasError()) return decoded;
    // Plain ASCII never gets here, being valid UTF-8. A Cyrillic cp1251 letter before a blank
    // does: the byte 0xE0 needs continuation bytes after it.
    return text::decode(body);
}

QStringList linkedStyleSheets(const QString& html) {
    static const QRegularExpression linkTag(QStringLiteral("<link\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList hrefs;
    auto it = linkTag.globalMatch(html);
    while (it.hasNext()) {
        const QString attributes = it.next().captured(1);
        // rel may hold several words, so "alternate stylesheet" counts as well.
        const QStringList rel =
            attribute(attributes, QStringLiteral("rel")).split(QLatin1Char(' '));
        if (!rel.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive)) continue;
        const QString href = attribute(attributes, QStringLiteral("href"));
        // Addresses are returned in page order as written, repeated ones included.
        if (!href.isEmpty()) hrefs.append(href);
    }
    return hrefs;
}

QString withHashedColours(const QString& html) {
    // Matches exactly six hex digits after color or bgcolor: bgcolor="FFCC00" becomes
    // bgcolor="#FFCC00". A value that already has '#' does not match, so running this twice
    // changes nothing more.
    static const QRegularExpression bareHex(
        QStringLiteral(R"(\b((?:bg)?color)\s*=\s*(["']?)([0-9A-Fa-f]{6})\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    out.replace(bareHex, QStringLiteral("\\1=\\2#\\3"));
    return out;
}

}  // namespace tavolin::webtext

namespace tavolin::webtext {
namespace {

// Elements that hold nothing, or whose end tag a page may leave out: they
// add no level of nesting that a page could pile up by accident.
bool countsForNesting(QStringView name) {
    static const QStringList open{
        QStringLiteral("area"),  QStringLiteral("base"),     QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("colgroup"), QStringLiteral("dd"),
        QStringLiteral("dt"),    QStringLiteral("embed"),    QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("li"),
        QStringLiteral("link"),  QStringLiteral("meta"),     QStringLiteral("option"),
        QStringLiteral("p"),     QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("tbody"), QStringLiteral("td"),       QStringLiteral("tfoot"),
        QStringLiteral("th"),    QStringLiteral("thead"),    QStringLiteral("tr"),
        QStringLiteral("track"), QStringLiteral("wbr"),      QStringLiteral("html"),
        QStringLiteral("head"),  QStringLiteral("body"),     QStringLiteral("!doctype")};
    // Start and end tags are both judged by this list, so a name on it neither raises nor lowers
    // the depth.
    for (const QString& name2 : open)
        if (name.compare(name2, Qt::CaseInsensitive) == 0) return false;
    return true;
}

bool isNameChar(QChar c) {
    // '!' lets "!doctype" be read as one name.
    return c.isLetterOrNumber() || c == u'!' || c == u'-' || c == u':';
}

}  // namespace

// Walks from one '<' to the next, counting open elements and open tables. In "<div><p><table>" the
// depth reaches 2, since p does not count, and the table count 1. A page exactly at a limit still
// passes.
bool showable(qsizetype bytes, const QString& html) {
    if (bytes > kMaxPageBytes) return false;
    int depth = 0;
    int tables = 0;
    const qsizetype size = html.size();
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i < size; i = html.indexOf(u'<', i + 1)) {
        if (QStringView(html).mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0) break;
            // Stands on the '>' of "-->", so the next search starts after the comment and tags
            // inside it are not counted.
            i = end + 2;
            continue;
        }
        const bool closing = i + 1 < size && html[i + 1] == u'/';
        qsizetype start = i + (closing ? 2 : 1);
        qsizetype end = start;
        while (end < size && isNameChar(html[end]))
            ++end;
        // A '<' without a name after it, as in "a < b", is plain text.
        if (end == start) continue;
        const QStringView name = QStringView(html).mid(start, end - start);
        const bool table = name.compare(u"table", Qt::CaseInsensitive) == 0;
        if (!countsForNesting(name)) continue;
        const qsizetype close = html.indexOf(u'>', end);
        const bool selfClosing = close > 0 && html[close - 1] == u'/';
        if (closing) {
            // Held at 0, because three stray end tags at the start would otherwise leave -3 and
            // let three extra levels through later.
            depth = qMax(0, depth - 1);
            if (table) tables = qMax(0, tables - 1);
        } else if (!selfClosing) {
            if (++depth > kMaxNesting) return false;
            // A table counts twice, in the general depth and in its own, separate limit.
            if (table && ++tables > kMaxTableNesting) return false;
        }
        if (close < 0) break;
        // Goes on from the end of the tag, so a '<' inside its attributes is not taken for another
        // tag.
        i = close;
    }
    return true;
}

}  // namespace tavolin::webtext
