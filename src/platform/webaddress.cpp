/*
 * Turns the address of a navigation into a file to show or a reason not to. resolveWebAddress cuts
 * off the fragment, answers blank and foreign-scheme addresses itself and hands paths to
 * resolveFile, which makes them absolute, tests relative ones against the allowed folders and
 * looks the file up. Failures there go through missing(), so they still carry a URL. linkAddress
 * works on the other side, giving a link's QUrl back as text in the form resolveWebAddress takes.
 */
#include "platform/webaddress.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/contentpaths.h"
#include "platform/datafolder.h"

namespace tavolin {
namespace {

// Two characters at least, so that a drive letter ("C:\") is not a scheme.
const QRegularExpression& schemePattern() {
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    return pattern;
}

// Compares text only, so ".." must already be resolved in `path`. The added slash keeps
// "/course2/x.htm" from counting as inside "/course".
bool isInside(const QString& path, const QString& folder) {
    return path.compare(folder, Qt::CaseInsensitive) == 0 ||
           path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive);
}

// "file:///abs/x.htm", "file://localhost/abs/x.htm" and "file://" + a path
// the course glued on give the path, percent escapes decoded.
QString pathOfFileUrl(const QString& url) {
    QString rest = url.mid(int(sizeof("file:")) - 1);
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        // Nine characters are dropped, not ten: the slash after "localhost" stays, so the path
        // remains absolute.
        if (rest.startsWith(QLatin1String("localhost/"), Qt::CaseInsensitive)) rest = rest.mid(9);
    }
    // The fragment was split off before this, so a "%23" in a file name becomes a plain "#" here
    // without starting an anchor.
    return QUrl::fromPercentEncoding(rest.toUtf8());
}

WebAddress missing(WebAddress address, const QString& file, const QString& problem) {
    address.kind = WebAddress::Kind::Missing;
    address.url = QUrl::fromLocalFile(file);
    // Setting an empty fragment could leave a bare "#" at the end of the URL.
    if (!address.fragment.isEmpty()) address.url.setFragment(address.fragment);
    address.problem = problem;
    return address;
}

// The absolute path a file address stands for, before the look-up: paths
// with a leading separator are left to ContentPaths (the program folder).
QString absolutePath(const QString& path, const QString& fromPage, const QString& folder) {
    if (path.startsWith(QLatin1Char('/'))) return path;
    const QString base = fromPage.isEmpty() ? folder : QFileInfo(fromPage).absolutePath();
    // From the page "/c/data/theory/1.htm", "../x.htm" becomes "/c/data/x.htm"; cleaning it here
    // lets isInside judge where it really leads.
    return QDir::cleanPath(base + QLatin1Char('/') + path);
}

WebAddress resolveFile(WebAddress address, QString path, const QString& fromPage) {
    const ContentPaths& paths = ContentPaths::current();
    const QString folder = paths.folder();
    // Done first, because the tests below look for "/" only.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An address that is only "#anchor" arrives with an empty path; the page it stands on then
    // goes through the same checks as any other path.
    if (path.isEmpty()) {
        if (fromPage.isEmpty())
            return missing(address, folder, QStringLiteral("Страница не указана."));
        path = fromPage;
    }
    const QString outside =
        QStringLiteral("Файл %1 лежит вне папки программы: программа его не открывает.")
            .arg(address.given);
    // Without this stop, "C:/x.htm" has no leading slash and would be glued onto the base folder
    // as a relative name.
    if (path.size() > 1 && path[1] == QLatin1Char(':')) return missing(address, path, outside);
    const QString wanted = absolutePath(path, fromPage, folder);
    // A page the program wrote lives in the data folder; what it links is
    // the course's unless the program wrote that too.
    const DataFolder& data = DataFolder::current();
    if (!path.startsWith(QLatin1Char('/')) && !isInside(wanted, folder) &&
        !(data.apart() && isInside(wanted, data.folder()))) {
        return missing(address, wanted, outside);
    }
    QString error;
    const auto file =
        data.apart() ? data.forReading(wanted, &error) : paths.resolve(wanted, &error);
    if (!file) {
        // Even with no file found, the view needs a URL to report: the name the file would be
        // written under, or else the wanted path.
        return missing(address, paths.resolveForWriting(wanted).value_or(wanted), error);
    }
    // The look-up may yield a folder, which exists but cannot be shown as a page.
    if (!QFileInfo(*file).isFile()) {
        return missing(address, *file,
                       QStringLiteral("%1 — это папка, а не страница.").arg(address.given));
    }
    address.kind = WebAddress::Kind::Page;
    address.file = *file;
    address.url = QUrl::fromLocalFile(*file);
    if (!address.fragment.isEmpty()) address.url.setFragment(address.fragment);
    return address;
}

}  // namespace

WebAddress resolveWebAddress(const QString& address, const QString& fromPage) {
    WebAddress result;
    result.given = address;
    const QString text = address.trimmed();
    // `kind` already starts as Blank, so only the URL has to be filled in.
    if (text.isEmpty() || text.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        result.url = QUrl(QStringLiteral("about:blank"));
        return result;
    }
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QString path = hash < 0 ? text : text.left(hash);
    result.fragment = hash < 0 ? QString() : text.mid(hash + 1);

    const auto scheme = schemePattern().match(path);
    if (scheme.hasMatch()) {
        if (scheme.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
            result.kind = WebAddress::Kind::Refused;
            result.url = QUrl(text);
            result.problem =
                QStringLiteral("Курс работает без интернета: адрес %1 не открывается.").arg(text);
            return result;
        }
        // Percent escapes are decoded for "file:" URLs alone; in a plain path "%20" stays as
        // written.
        path = pathOfFileUrl(path);
    }
    return resolveFile(result, path, fromPage);
}

QString linkAddress(const QUrl& link) {
    if (link.scheme().size() > 1 && link.scheme() != QLatin1String("file")) {
        return link.toString();
    }
    // Full decoding turns "%5C" back into a backslash. A "file" link comes out as its bare path,
    // without the scheme.
    QString address = link.path(QUrl::FullyDecoded);
    // QUrl reads the drive letter of "C:\x.htm" as a scheme.
    if (link.scheme().size() == 1) address.prepend(link.scheme() + QLatin1Char(':'));
    // hasFragment() is also true for an empty fragment, so a link ending in "#" keeps it.
    if (link.hasFragment()) address += QLatin1Char('#') + link.fragment(QUrl::FullyDecoded);
    return address;
}

}  // namespace tavolin
