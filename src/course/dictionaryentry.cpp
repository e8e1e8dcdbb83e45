/*
 * Finds a term in the lines of the grammar dictionary and builds a small HTML page from its
 * definition. A link is first reduced to an address, the address to an anchor, and the anchor to a
 * short key that is searched for line by line. The line with the key gives the term and the line
 * after it the definition, which entryPageText wraps and writeEntryPage encodes and saves. The
 * functions share no state, and failures come back as a status, an empty optional or false.
 */
#include "course/dictionaryentry.h"

#include <QDir>
#include <QFile>

#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/safewrite.h"
#include "platform/textcodec.h"

namespace tavolin {
namespace {

const QString kDictionaryPage = QStringLiteral("gramtoli.htm");
constexpr int kKeyLength = 10;

// Both lines must hold their markers in exactly this letter case, or there is no entry. The
// offsets 2, 3 and 4 are marker lengths: the term is cut without its tags, while the definition
// keeps its "<P>" and "</P>".
std::optional<DictionaryEntry> cutEntry(const QString& anchorLine, const QString& nextLine) {
    const int termStart = anchorLine.indexOf(QLatin1String("\">"));
    if (termStart < 0) return std::nullopt;
    const int termEnd = anchorLine.indexOf(QLatin1String("</A>"), termStart + 2);
    if (termEnd < 0) return std::nullopt;
    const int paragraph = nextLine.indexOf(QLatin1String("<P>"));
    if (paragraph < 0) return std::nullopt;
    const int paragraphEnd = nextLine.indexOf(QLatin1String("</P>"), paragraph + 3);
    if (paragraphEnd < 0) return std::nullopt;
    return DictionaryEntry{anchorLine.mid(termStart + 2, termEnd - termStart - 2),
                           nextLine.mid(paragraph, paragraphEnd + 4 - paragraph)};
}

}  // namespace

QString dictionaryAddress(const QUrl& link) {
    if (!link.isLocalFile()) return link.toString();
    const QString folder = ContentPaths::current().folder();
    const QString file = QDir::cleanPath(link.toLocalFile());
    QString address = link.toString(QUrl::RemoveFragment);
    // Both paths are cleaned so that they compare in one form. The added "/" keeps a neighbour
    // such as "course2" from passing as a part of "course".
    if (!folder.isEmpty() && file.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
        address = QDir(folder).relativeFilePath(file);
    if (link.hasFragment()) address += QLatin1Char('#') + link.fragment();
    return address;
}

bool isDictionaryLink(const QUrl& link) {
    return dictionaryAddress(link).contains(QLatin1String("gramtoli"), Qt::CaseInsensitive);
}

std::optional<QString> dictionaryAnchor(const QString& address) {
    const int at = address.indexOf(kDictionaryPage, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    // For "gramtoli.htm#vowel" the name is 12 characters long, so the anchor starts at 13 and is
    // "vowel". An address that ends with the page name gives an empty anchor.
    return address.mid(at + kDictionaryPage.size() + 1);
}

QString dictionaryKey(const QString& anchor) {
    // "vowel" is cut to NAME="vowe, but a short anchor such as "ab" keeps its closing quote and so
    // matches only itself.
    return (QStringLiteral("NAME=\"") + anchor + QLatin1Char('"')).left(kKeyLength);
}

EntryLookUp findDictionaryEntry(const QStringList& lines, const QString& anchor) {
    const QString key = dictionaryKey(anchor);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(key)) continue;
        // A key on the last line has no line after it; the empty text makes cutEntry fail, and the
        // entry is reported as Broken.
        const QString next = i + 1 < lines.size() ? lines[i + 1] : QString();
        const std::optional<DictionaryEntry> entry = cutEntry(lines[i], next);
        if (!entry) return {EntryLookUp::Status::Broken, {}};
        return {EntryLookUp::Status::Found, *entry};
    }
    return {EntryLookUp::Status::NotFound, {}};
}

std::optional<QStringList> readDictionaryLines(const QString& file, QString* error) {
    const auto bytes = coursefile::read(file, coursefile::kDictionaryLimit, error);
    if (!bytes) return std::nullopt;
    QStringList lines = text::decodeEditable(*bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    return lines;
}

QString entryPageText(const QString& definition) {
    const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<LINK rel=stylesheet type=\"text/css\" href=bur.css>"),
        QStringLiteral(
            "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
        QStringLiteral("<STYLE TYPE=\"text/css\">"),
        QStringLiteral("P {margin-top:0;margin-bottom:0;margin-left:0;margin-right:0;}"),
        QStringLiteral(
            "P {text-align:'justify';font-weight:normal;font-size:12pt;font-family:'Arial Bur';}"),
        QStringLiteral("</STYLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY BGCOLOR=\"FFFFE1\">"),
        definition,
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

bool writeEntryPage(const QString& file, const QString& definition, QString* error) {
    // The page is encoded before the file is touched, so text that cannot be encoded leaves the
    // earlier page in place. The local string is needed because error may be null.
    QString codecError;
    const std::optional<QByteArray> bytes = text::encode(entryPageText(definition), &codecError);
    if (!bytes) {
        if (error) *error = codecError;
        return false;
    }
    return writeFileSafely(file, *bytes, error);
}

}  // namespace tavolin
