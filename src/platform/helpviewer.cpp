/*
 * Shows the pages of a compiled help (CHM) file in a window with a contents tree, a keyword list
 * and a back/forward history. An address becomes a Visit, go() records it, and showVisit() opens
 * the file, finds and decodes the page and hands its HTML to the text view. The view asks back for
 * pictures through loadResource(), which resolves them against page_, so page_ has to be set
 * before the HTML. Failed visits stay in the history too: they show a message page and leave page_
 * empty. ChmFile reads the archive through chm_lib.
 */
#include "platform/helpviewer.h"

#include <chm_lib.h>

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/contentpaths.h"
#include "platform/textcodec.h"
#include "platform/webtext.h"

namespace tavolin {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QString kWindowTitle = QStringLiteral("Лаблаха");
const QString kMissing = QStringLiteral("Лаблаха олдоогүй: %1");
const QString kMissingFileDetail = QStringLiteral("Файл справки не найден или повреждён.");
const QString kMissingPageDetail = QStringLiteral("Такой страницы нет в файле справки.");
const QString kRefusedDetail = QStringLiteral("Адрес страницы справки неверен.");

// Entries of the "#SYSTEM" object that this viewer uses.
constexpr quint16 kSystemContentsFile = 0;
constexpr quint16 kSystemIndexFile = 1;
constexpr quint16 kSystemDefaultTopic = 2;
constexpr quint16 kSystemTitle = 3;

// The comparison is exact, so the name must already be in lower case; any other spelling goes on
// to the later branches of decodeHelpPage().
bool isCourseCodePage(const QString& charset) {
    static const QStringList names = {
        QStringLiteral("windows-1251"), QStringLiteral("windows1251"), QStringLiteral("cp1251"),
        QStringLiteral("cp-1251"),      QStringLiteral("x-cp1251"),    QStringLiteral("win-1251"),
        QStringLiteral("1251"),
    };
    return names.contains(charset);
}

// UTF-8 when the bytes are valid UTF-8, else the course code page.
QString decodeUndeclared(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    if (!utf8.hasError()) return decoded;
    return text::decode(bytes);
}

// A name stored in "#SYSTEM": up to its terminating NUL.
QString systemString(const QByteArray& data) {
    const qsizetype end = data.indexOf('\0');
    return decodeUndeclared(end < 0 ? data : data.left(end));
}

// The caller makes sure that at + 1 is inside the array. Going through quint8 keeps bytes from
// 0x80 up from being sign-extended: 0x80 0x01 gives 0x0180, which is 384.
quint16 littleEndian16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                                (static_cast<quint8>(bytes[at + 1]) << 8));
}

// "guide\ps.html", "./guide/ps.html" -> "/guide/ps.html"; nullopt when a ".."
// component would climb above the root of the help file.
std::optional<QString> cleanInsidePath(const QString& path, const QString& fromFolder = {}) {
    QString text = path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    // A rooted path ignores fromFolder, a relative one starts from its components: "../img/a.png"
    // from "/guide/" begins with [guide], drops it at ".." and ends as "/img/a.png".
    if (!text.startsWith(QLatin1Char('/'))) {
        parts = fromFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    const QStringList given = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : given) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty()) return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString clean = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    // The trailing slash is kept because it marks a folder, which find() refuses to treat as a
    // page.
    if (text.endsWith(QLatin1Char('/')) && !parts.isEmpty()) clean += QLatin1Char('/');
    return clean;
}

// "./help.chm", ".\\help.chm", "/x/help.chm" -> "help.chm"
QString fileNameOf(const QString& path) {
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1);
}

// Keeps the trailing slash: "/guide/ps.html" gives "/guide/". Without any slash lastIndexOf() is
// -1 and the result is empty.
QString folderOf(const QString& page) {
    return page.left(page.lastIndexOf(QLatin1Char('/')) + 1);
}

// A drive letter matches as well, so "C:\x.html" counts as having a scheme and is not looked up in
// the help file.
bool hasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    return scheme.match(text).hasMatch();
}

// The place inside the help file a link or contents entry names, relative
// to the folder of `fromPage`: ("/guide/ps.html", "anchor"). Links in the
// compiled-help form ("ms-its:help.chm::/x.html") name the page after "::".
// nullopt for addresses outside the help file (http, mailto, file, ...).
std::optional<std::pair<QString, QString>> placeInside(const QString& text,
                                                       const QString& fromPage) {
    QString address = text.trimmed();
    const qsizetype separator = address.indexOf(QLatin1String("::"));
    if (separator >= 0) {
        // The file name before "::" is dropped, so the page is looked up in the help file that is
        // open. What follows "::" is always taken from the root, hence the added slash.
        address = address.mid(separator + 2);
        if (!address.startsWith(QLatin1Char('/')) && !address.startsWith(QLatin1Char('\\'))) {
            address.prepend(QLatin1Char('/'));
        }
    } else if (hasScheme(address)) {
        return std::nullopt;
    }
    QString fragment;
    // The anchor is cut off before the path is cleaned, so that slashes or dots inside it are not
    // taken for path components.
    if (const qsizetype hash = address.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = address.mid(hash + 1);
        address.truncate(hash);
    }
    // A bare "#part" leaves no path and means an anchor on the page the link stands on.
    if (address.isEmpty()) return std::pair{fromPage, fragment};
    const auto path = cleanInsidePath(address, folderOf(fromPage));
    if (!path) return std::nullopt;
    return std::pair{*path, fragment};
}

// The value of attribute `name` in the attribute text of a tag; empty when absent.
QString attribute(const QString& attributes, const QString& name) {
    // The name has to follow a space or the start of the text, so looking for "name" does not hit
    // the end of "classname". The three groups are the double-quoted, single-quoted and unquoted
    // forms of the value.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(attributes);
    if (!match.hasMatch()) return {};
    // Only one of the groups can have taken part in the match. An attribute written with an empty
    // value gives the same result as an absent one.
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedLength(group) > 0) return match.captured(group);
    }
    return {};
}

// Works in a single pass over the original text, so a replacement is not looked at again:
// "&amp;lt;" becomes "&lt;" and not "<". Entities with an unknown name stay as written.
QString unescapeEntities(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);"));
    QString result;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(1);
        QString replacement = match.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            // "&#x41;" arrives here as "#x41": two characters are skipped and "41" is read in base
            // 16, giving 65, the letter A.
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            bool ok = false;
            const char32_t code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // 0x10FFFF is the last Unicode code point. Zero, larger values and numbers that
            // overflow keep the entity as it was written.
            if (ok && code > 0 && code <= 0x10FFFF) replacement = QString::fromUcs4(&code, 1);
        } else if (name == QLatin1String("amp")) {
            replacement = QStringLiteral("&");
        } else if (name == QLatin1String("lt")) {
            replacement = QStringLiteral("<");
        } else if (name == QLatin1String("gt")) {
            replacement = QStringLiteral(">");
        } else if (name == QLatin1String("quot")) {
            replacement = QStringLiteral("\"");
        } else if (name == QLatin1String("apos")) {
            replacement = QStringLiteral("'");
        } else if (name == QLatin1String("nbsp")) {
            replacement = QStringLiteral(" ");
        }
        result += text.mid(last, match.capturedStart() - last) + replacement;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

// A contents entry's "Local" value as a place inside the help file.
QString contentsPage(const QString& local) {
    QString value = local.trimmed();
    if (value.isEmpty()) return {};
    // "ms-its:help.chm::guide\ps.html#top" becomes "/guide/ps.html#top": the part up to "::" goes,
    // the anchor is set aside, slashes are turned and the root slash is added.
    if (const qsizetype separator = value.indexOf(QLatin1String("::")); separator >= 0) {
        value = value.mid(separator + 2);
    } else if (hasScheme(value)) {
        return value;  // left as it stands; the viewer does not follow it
    }
    QString fragment;
    if (const qsizetype hash = value.indexOf(QLatin1Char('#')); hash >= 0) {
        // Unlike in placeInside(), the fragment keeps its "#", because it is glued back onto the
        // path below.
        fragment = value.mid(hash);
        value.truncate(hash);
    }
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!value.startsWith(QLatin1Char('/'))) value.prepend(QLatin1Char('/'));
    // A path that climbs above the root is dropped and only the fragment, if there is one,
    // remains.
    return cleanInsidePath(value).value_or(QString()) + fragment;
}

// A link as written in the page: QUrl escapes the back slashes help pages
// use; the path and anchor are taken back out of it decoded.
QString linkText(const QUrl& link) {
    // An address with a scheme is passed on whole, so that placeInside() can see the "::" of a
    // compiled-help link or refuse an outside address.
    if (!link.scheme().isEmpty()) return link.toString();
    QString text = link.path(QUrl::FullyDecoded);
    if (link.hasFragment()) text += QLatin1Char('#') + link.fragment(QUrl::FullyDecoded);
    return text;
}

// Callback for chm_enumerate(): context is the name list that readObjectNames() passes in. Paths
// ending in a slash are folders and are left out, so objects_ holds only things that can be read.
int enumerateObject(chmFile*, chmUnitInfo* unit, void* context) {
    auto* names = static_cast<QStringList*>(context);
    const QString name = QString::fromUtf8(unit->path);
    if (!name.endsWith(QLatin1Char('/'))) names->append(name);
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

// ---------------------------------------------------------------- ChmFile

ChmFile::ChmFile() = default;

ChmFile::~ChmFile() {
    close();
}

// The previous file is closed first, so a failed open leaves no file open rather than the old one.
// path_ is set before the checks and therefore names the requested file even after a failure.
bool ChmFile::open(const QString& path) {
    close();
    path_ = path;
    const QFileInfo info(path);
    if (!info.isFile()) {
        error_ = QStringLiteral("Help file not found: %1").arg(path);
        return false;
    }
    handle_ = chm_open(QFile::encodeName(info.absoluteFilePath()).constData());
    if (!handle_) {
        error_ = QStringLiteral("Not a readable compiled help file: %1").arg(path);
        return false;
    }
    error_.clear();
    // The names come first because readSystem() goes through read() and find(), which falls back
    // on the byLower_ table filled here.
    readObjectNames();
    readSystem();
    return true;
}

// May be called with nothing open. The strings have to be cleared because readSystem() sets only
// those the next file declares; an old title or contents name would otherwise carry over. path_
// and error_ are left alone.
void ChmFile::close() {
    if (handle_) chm_close(handle_);
    handle_ = nullptr;
    objects_.clear();
    byLower_.clear();
    title_.clear();
    declaredTopic_.clear();
    contentsFile_.clear();
    indexFile_.clear();
}

void ChmFile::readObjectNames() {
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES,
                  enumerateObject, &objects_);
    for (const QString& name : std::as_const(objects_)) {
        // Maps the lower-cased name to the stored spelling, so that find() can serve links written
        // in another letter case.
        byLower_.insert(name.toLower(), name);
    }
}

void ChmFile::readSystem() {
    const auto system = read(QStringLiteral("/#SYSTEM"));
    // Without this object the declared names stay empty, and defaultTopic() and sitemap() use
    // their fallbacks.
    if (!system) return;
    const QByteArray& bytes = *system;
    qsizetype at = 4;  // after the format version
    // Each record is a two-byte code, a two-byte length and that many bytes of data. A record at 4
    // with length 10 has its data at 8 and the next record at 18. The loop needs a full four-byte
    // header to go on, mid() shortens data that runs past the end, and even a zero length advances
    // by 4.
    while (at + 4 <= bytes.size()) {
        const quint16 code = littleEndian16(bytes, at);
        const quint16 length = littleEndian16(bytes, at + 2);
        const QByteArray data = bytes.mid(at + 4, length);
        at += 4 + length;
        if (code == kSystemContentsFile) contentsFile_ = systemString(data);
        if (code == kSystemIndexFile) indexFile_ = systemString(data);
        if (code == kSystemDefaultTopic) declaredTopic_ = systemString(data);
        if (code == kSystemTitle) title_ = systemString(data);
    }
}

// Returns the name as the archive stores it, or an empty string when nothing is open, the path
// leaves the root or it names a folder. The library is asked first, and the lower-cased table is
// the fallback.
QString ChmFile::find(const QString& pathInside) const {
    if (!handle_ || pathInside.isEmpty()) return {};
    const auto clean = cleanInsidePath(pathInside);
    if (!clean || clean->endsWith(QLatin1Char('/'))) return {};
    chmUnitInfo unit;
    if (chm_resolve_object(handle_, clean->toUtf8().constData(), &unit) == CHM_RESOLVE_SUCCESS) {
        const QString stored = QString::fromUtf8(unit.path);
        if (!stored.endsWith(QLatin1Char('/'))) return stored;
    }
    return byLower_.value(clean->toLower());
}

// nullopt means that the object is missing or could not be read to its end. An object of length
// zero gives an empty array instead, since the loop does not run.
std::optional<QByteArray> ChmFile::read(const QString& pathInside) const {
    const QString name = find(pathInside);
    if (name.isEmpty()) return std::nullopt;
    chmUnitInfo unit;
    if (chm_resolve_object(handle_, name.toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    // The buffer can start uninitialized because it is returned only after the loop has filled all
    // of it.
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    while (done < unit.length) {
        // One call may deliver fewer bytes than asked for, so reading continues at offset done
        // until the full length is there. A result of zero or less ends the attempt, which also
        // prevents an endless loop.
        const LONGINT64 got = chm_retrieve_object(
            handle_, &unit, reinterpret_cast<unsigned char*>(bytes.data()) + done, done,
            static_cast<LONGINT64>(unit.length - done));
        if (got <= 0) return std::nullopt;
        done += static_cast<LONGUINT64>(got);
    }
    return bytes;
}

QStringList ChmFile::pages() const {
    QStringList result;
    for (const QString& name : objects_) {
        if (name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
            result.append(name);
        }
    }
    return result;
}

// Tries the declared topic, then the two usual index names, then the first contents entry whose
// page exists, and last the first HTML page in archive order. The result is empty when the file
// has no page at all.
QString ChmFile::defaultTopic() const {
    const QStringList candidates = {declaredTopic_, QStringLiteral("/index.html"),
                                    QStringLiteral("/index.htm")};
    for (const QString& candidate : candidates) {
        if (const QString found = find(candidate); !found.isEmpty()) return found;
    }
    for (const HelpTopic& topic : contents()) {
        // Contents entries may carry an anchor, while find() expects a plain object name.
        const QString found = find(topic.page.section(QLatin1Char('#'), 0, 0));
        if (!found.isEmpty()) return found;
    }
    const QStringList all = pages();
    return all.isEmpty() ? QString() : all.first();
}

std::vector<HelpTopic> ChmFile::contents() const {
    return sitemap(contentsFile_, QStringLiteral(".hhc"));
}

std::vector<HelpTopic> ChmFile::index() const {
    return sitemap(indexFile_, QStringLiteral(".hhk"));
}

// Uses the declared file when it exists, else the first object with the extension. With neither,
// the name stays empty, read("") gives nullopt and the list is empty. Contents and index files
// share one format and so one parser.
std::vector<HelpTopic> ChmFile::sitemap(const QString& declared, const QString& extension) const {
    QString file = find(declared);
    if (file.isEmpty()) {
        for (const QString& name : objects_) {
            if (name.endsWith(extension, Qt::CaseInsensitive)) {
                file = name;
                break;
            }
        }
    }
    const auto bytes = read(file);
    if (!bytes) return {};
    return parseHelpContents(decodeHelpPage(*bytes));
}

// ---------------------------------------------------------------- text

HelpAddress parseHelpAddress(const QString& address) {
    HelpAddress result;
    const QString text = address.trimmed();
    // "help.chm::/guide/ps.html#top" splits into file "help.chm", page "/guide/ps.html" and
    // fragment "top". Without "::" the whole text is the file and the page stays empty, which
    // showVisit() takes as a request for the default topic.
    const qsizetype separator = text.indexOf(QLatin1String("::"));
    result.file = (separator < 0 ? text : text.left(separator)).trimmed();
    QString page = separator < 0 ? QString() : text.mid(separator + 2).trimmed();
    if (const qsizetype hash = page.indexOf(QLatin1Char('#')); hash >= 0) {
        result.fragment = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (result.file.isEmpty()) {
        result.problem = QStringLiteral("No help file in the address \"%1\".").arg(address);
        return result;
    }
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Here any ".." is refused, even in "/a/../b.html", which would stay inside. Links within
    // pages are treated more loosely: cleanInsidePath() applies their ".." and refuses only a
    // climb above the root.
    if (page.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        result.problem = QStringLiteral("The help page \"%1\" leaves its folder.").arg(page);
        result.page = page;
        return result;
    }
    if (page.isEmpty() || page == QLatin1String("/")) return result;
    // cleanInsidePath() fails only on "..", which was ruled out above, so the empty fallback is
    // not expected to be used.
    result.page = cleanInsidePath(page).value_or(QString());
    return result;
}

// The evidence is tried from strongest to weakest: a byte-order mark, then the charset the page
// declares, then whether the bytes are valid UTF-8, and finally the course code page.
QString decodeHelpPage(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark itself, so one branch serves both orders.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    const QString charset = webtext::declaredCharset(bytes);
    if (isCourseCodePage(charset)) return text::decode(bytes);
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8")) {
        return QString::fromUtf8(bytes);
    }
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.toLatin1().constData());
        // A charset name that Qt does not know gives an invalid decoder, and the page falls
        // through to the guess below.
        if (declared.isValid()) return declared.decode(bytes);
    }
    return decodeUndeclared(bytes);
}

std::vector<HelpTopic> parseHelpContents(const QString& sitemap) {
    // The sitemap is scanned tag by tag instead of being parsed as HTML, so unclosed list items do
    // no harm. Only lists, objects and their parameters matter; the first group tells a closing
    // tag from an opening one.
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*(ul|object|param)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::vector<HelpTopic> topics;
    int lists = 0;
    bool inTopic = false;
    HelpTopic topic;
    auto it = tag.globalMatch(sitemap);
    while (it.hasNext()) {
        const auto match = it.next();
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toLower();
        const QString attributes = match.captured(3);
        if (name == QLatin1String("ul")) {
            // The floor of zero keeps a surplus closing tag from making the depth of later topics
            // negative.
            lists = closing ? std::max(0, lists - 1) : lists + 1;
        } else if (name == QLatin1String("object") && !closing) {
            // Objects of another type, such as one holding settings for the whole file, are
            // skipped together with their parameters.
            inTopic = attribute(attributes, QStringLiteral("type"))
                          .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
            // Depth counts from zero: a topic in the outermost list has lists at 1 and depth 0,
            // one in a nested list has depth 1. A topic outside any list also gets 0.
            topic = HelpTopic{{}, {}, std::max(0, lists - 1)};
        } else if (name == QLatin1String("object")) {
            // A topic without a title is dropped, but one without a page is kept, as it can serve
            // as a heading in the tree.
            if (inTopic && !topic.title.isEmpty()) topics.push_back(topic);
            inTopic = false;
        } else if (inTopic) {
            const QString param = attribute(attributes, QStringLiteral("name")).toLower();
            // Entities are undone only after the value has been cut out, so a &quot; inside it
            // cannot end it early.
            const QString value = unescapeEntities(attribute(attributes, QStringLiteral("value")));
            // The first non-empty name and the first non-empty page win; further parameters of the
            // same kind in one object are ignored.
            if (param == QLatin1String("name") && topic.title.isEmpty()) topic.title = value;
            if (param == QLatin1String("local") && topic.page.isEmpty()) {
                topic.page = contentsPage(value);
            }
        }
    }
    return topics;
}

// ---------------------------------------------------------------- HelpViewer

// The page view: its resources come from the help file through the viewer,
// and the keyboard's back and forward move through the viewer's history.
class HelpPageView : public QTextBrowser {
  public:
    explicit HelpPageView(HelpViewer* viewer) : QTextBrowser(viewer), viewer_(viewer) {}

    // Always a valid QVariant: a null one would let QTextDocument read a file
    // of the disk on its own.
    QVariant loadResource(int type, const QUrl& name) override {
        return viewer_->loadResource(type, name);
    }
    // QTextBrowser keeps a history of sources it loaded itself, but pages arrive here through
    // setHtml(). Its navigation slots are therefore sent to the viewer's history or made to do
    // nothing.
    void backward() override { viewer_->back(); }
    void forward() override { viewer_->forward(); }
    void home() override {}
    void reload() override {}

  private:
    // Not owned: the viewer is the Qt parent of this widget.
    HelpViewer* viewer_;
};

// A QPointer because the window can be destroyed along with its owner; it then turns null and
// showHelp() creates a new viewer.
QPointer<HelpViewer> HelpViewer::instance_;

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window),
      backButton_(new QToolButton(this)),
      forwardButton_(new QToolButton(this)),
      contentsButton_(new QToolButton(this)),
      tree_(new QTreeWidget(this)),
      keywordList_(new QListWidget(this)),
      sidePane_(new QTabWidget(this)),
      view_(new HelpPageView(this)) {
    setObjectName(QStringLiteral("helpViewer"));
    // An open help window does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(kWindowTitle);
    resize(780, 560);

    backButton_->setObjectName(QStringLiteral("helpBack"));
    backButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    backButton_->setToolTip(QStringLiteral("Назад"));
    forwardButton_->setObjectName(QStringLiteral("helpForward"));
    forwardButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forwardButton_->setToolTip(QStringLiteral("Вперёд"));
    contentsButton_->setObjectName(QStringLiteral("helpContents"));
    contentsButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    contentsButton_->setToolTip(QStringLiteral("Содержание"));
    contentsButton_->setCheckable(true);
    contentsButton_->setChecked(true);
    connect(backButton_, &QToolButton::clicked, this, &HelpViewer::back);
    connect(forwardButton_, &QToolButton::clicked, this, &HelpViewer::forward);
    connect(contentsButton_, &QToolButton::toggled, sidePane_, &QWidget::setVisible);

    tree_->setObjectName(QStringLiteral("helpTree"));
    tree_->setHeaderHidden(true);
    // Clicking and keyboard activation both lead to the same slot. Where one mouse action sends
    // both signals, openTopicPage() ignores the second for a page already shown without an anchor.
    connect(tree_, &QTreeWidget::itemClicked, this, &HelpViewer::topicClicked);
    connect(tree_, &QTreeWidget::itemActivated, this, &HelpViewer::topicClicked);
    keywordList_->setObjectName(QStringLiteral("helpIndex"));
    connect(keywordList_, &QListWidget::itemClicked, this, &HelpViewer::keywordClicked);
    connect(keywordList_, &QListWidget::itemActivated, this, &HelpViewer::keywordClicked);
    sidePane_->setObjectName(QStringLiteral("helpSidePane"));
    sidePane_->addTab(tree_, QStringLiteral("Содержание"));
    sidePane_->addTab(keywordList_, QStringLiteral("Указатель"));

    view_->setObjectName(QStringLiteral("helpPage"));
    // The browser then only reports a clicked link through anchorClicked and does not navigate by
    // itself; openLink() decides where it leads.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    view_->setUndoRedoEnabled(false);
    connect(view_, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addWidget(contentsButton_);
    buttons->addStretch();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(sidePane_);
    splitter->addWidget(view_);
    // Extra width goes to the page, while the side pane keeps its size when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 560});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    updateButtons();
}

HelpViewer::~HelpViewer() = default;

// All callers share one window. It is moved under the window that asks for help, which also ties
// its lifetime to that window.
void HelpViewer::showHelp(const QString& address, QWidget* owner) {
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    if (!instance_) instance_ = new HelpViewer(ownerWindow);
    HelpViewer* viewer = instance_;
    // The last test covers help requested from inside the viewer, which must not become its own
    // parent.
    if (ownerWindow && viewer->parentWidget() != ownerWindow && ownerWindow != viewer) {
        // setParent() hides a widget and resets its flags, so Qt::Window is given again to keep it
        // a separate window, and show() below brings it back.
        viewer->setParent(ownerWindow, Qt::Window);
    }
    viewer->showPage(address);
    // show() alone would leave a minimized window minimized.
    if (viewer->isMinimized()) viewer->showNormal();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// Null before the first showHelp() and again after the window has been destroyed.
HelpViewer* HelpViewer::instance() {
    return instance_;
}

// Returns false when a message page is shown instead; the attempt is in the history all the same.
bool HelpViewer::showPage(const QString& address, QString* error) {
    return go(visitFor(address), error);
}

bool HelpViewer::back() {
    if (!canGoBack()) return false;
    // The index moves before the page is shown, because showVisit() refreshes the buttons from it.
    // The return value says that the history moved, not that the page could be displayed.
    --index_;
    showVisit(history_[static_cast<size_t>(index_)], nullptr);
    return true;
}

bool HelpViewer::forward() {
    if (!canGoForward()) return false;
    ++index_;
    showVisit(history_[static_cast<size_t>(index_)], nullptr);
    return true;
}

bool HelpViewer::canGoBack() const {
    return index_ > 0;
}

bool HelpViewer::canGoForward() const {
    return index_ + 1 < static_cast<int>(history_.size());
}

bool HelpViewer::openLink(const QUrl& link) {
    // On a message page there is no current page to resolve a link against.
    if (page_.isEmpty()) return false;
    const auto place = placeInside(linkText(link), page_);
    if (!place) return false;
    const auto& [page, fragment] = *place;
    // A link within the page only scrolls and adds no history entry; even a link to the page
    // itself without an anchor counts as handled.
    if (page == page_) {
        if (!fragment.isEmpty()) view_->scrollToAnchor(fragment);
        return true;
    }
    return go(visitInFile(page, fragment), nullptr);
}

QString HelpViewer::currentFile() const {
    // Empty while a message is shown, even if the help file behind it is still open.
    return page_.isEmpty() ? QString() : chm_.path();
}

QString HelpViewer::currentPage() const {
    return page_;
}

QString HelpViewer::pageTitle() const {
    return view_->document()->metaInformation(QTextDocument::DocumentTitle).trimmed();
}

QString HelpViewer::pageText() const {
    return view_->toPlainText();
}

const QTextDocument* HelpViewer::document() const {
    return view_->document();
}

QVariant HelpViewer::loadResource(int type, const QUrl& name) const {
    const bool picture = type == QTextDocument::ImageResource;
    // A QVariant wrapping an empty image or string is still valid, which is what
    // HelpPageView::loadResource() has to return.
    const QVariant nothing = picture ? QVariant(QImage()) : QVariant(QString());
    if (page_.isEmpty()) return nothing;
    const auto place = placeInside(linkText(name), page_);
    if (!place) return nothing;
    const auto bytes = chm_.read(place->first);
    if (!bytes) return nothing;
    if (picture) return QVariant(QImage::fromData(*bytes));
    if (type == QTextDocument::StyleSheetResource) {
        return QVariant(webtext::decodeStyleSheet(*bytes));
    }
    return QVariant(decodeHelpPage(*bytes));
}

// Works out the target without opening the help file. Problems are stored in the visit instead of
// being reported at once, so going back to it later shows the same message again.
HelpViewer::Visit HelpViewer::visitFor(const QString& address) const {
    const HelpAddress parsed = parseHelpAddress(address);
    Visit visit;
    visit.page = parsed.page;
    visit.fragment = parsed.fragment;
    if (!parsed.valid()) {
        QString shown = address.mid(address.indexOf(QLatin1String("::")) + 2).trimmed();
        // The message names the page without its leading slashes: "::/x.html", which lacks a file,
        // is shown as "x.html". If nothing is left, the address itself is shown.
        while (shown.startsWith(QLatin1Char('/')) || shown.startsWith(QLatin1Char('\\'))) {
            shown.remove(0, 1);
        }
        visit.problem = kMissing.arg(shown.isEmpty() ? address.trimmed() : shown);
        visit.detail = kRefusedDetail;
        visit.error = parsed.problem;
        return visit;
    }
    QString why;
    const auto file = ContentPaths::current().resolve(parsed.file, &why);
    if (!file) {
        visit.problem = kMissing.arg(fileNameOf(parsed.file));
        visit.detail = kMissingFileDetail;
        visit.error = why;
        return visit;
    }
    // The resolved path is stored, so returning to this visit does not depend on the address being
    // resolved again.
    visit.file = *file;
    return visit;
}

HelpViewer::Visit HelpViewer::visitInFile(const QString& page, const QString& fragment) const {
    Visit visit;
    // The file is recorded with each visit, because chm_ may hold a different help file by the
    // time the user comes back.
    visit.file = chm_.path();
    visit.page = page;
    visit.fragment = fragment;
    return visit;
}

bool HelpViewer::go(const Visit& visit, QString* error) {
    // index_ is the position of the visit on show, and everything after it is cut before the new
    // one is added. With A, B, C and index_ at 1, opening D drops C and leaves A, B, D with index_
    // at 2.
    history_.resize(static_cast<size_t>(index_ + 1));
    history_.push_back(visit);
    ++index_;
    return showVisit(visit, error);
}

bool HelpViewer::showVisit(const Visit& visit, QString* error) {
    // The window gets the shown text and its detail, while the caller gets the separate technical
    // reason, if it passed a pointer for it.
    const auto fail = [&](const QString& shown, const QString& detail, const QString& why) {
        showMessage(shown, detail);
        if (error) *error = why;
        return false;
    };
    // The visit already failed when it was built, so no file is touched.
    if (!visit.problem.isEmpty()) return fail(visit.problem, visit.detail, visit.error);
    QString why;
    if (!openFile(visit.file, &why)) {
        return fail(kMissing.arg(fileNameOf(visit.file)), kMissingFileDetail, why);
    }
    const QString wanted = visit.page.isEmpty() ? chm_.defaultTopic() : visit.page;
    // find() gives an empty name for a missing page and read() turns that into nullopt, so the
    // single test below covers both a missing and an unreadable page.
    const QString stored = chm_.find(wanted);
    const auto bytes = chm_.read(stored);
    if (!bytes) {
        const QString shown = wanted.mid(wanted.startsWith(QLatin1Char('/')) ? 1 : 0);
        return fail(kMissing.arg(shown.isEmpty() ? fileNameOf(visit.file) : shown),
                    kMissingPageDetail, QStringLiteral("No page %1 in %2").arg(wanted, visit.file));
    }
    const QString html = decodeHelpPage(*bytes);
    // Checked before the HTML reaches the view, since laying out the page is the costly part.
    if (!webtext::showable(bytes->size(), html)) {
        return fail(
            QStringLiteral("Страницу нельзя показать"),
            QStringLiteral("Страница слишком велика или её таблицы вложены слишком глубоко."),
            QStringLiteral("Page %1 is too large or nested too deeply").arg(wanted));
    }
    page_ = stored;  // before the page is set: its pictures are found from here
    message_.clear();
    setPage(html, styleSheetsOf(html));
    // Scrolling has to wait for setPage(), because the anchor exists only in the new document.
    // Without an anchor the view is put back to the top explicitly.
    if (!visit.fragment.isEmpty()) {
        view_->scrollToAnchor(visit.fragment);
    } else {
        view_->verticalScrollBar()->setValue(0);
    }
    markCurrentTopic();
    updateButtons();
    // Comes after setPage() because the title is read from the document.
    updateTitle();
    emit pageShown();
    return true;
}

bool HelpViewer::openFile(const QString& file, QString* error) {
    // Moving between pages of one file keeps the archive open and the tree as it is. The path is
    // compared as well as the open state, since another file may have been opened in between.
    if (chm_.isOpen() && chm_.path() == file) return true;
    if (!chm_.open(file)) {
        *error = chm_.errorString();
        // The failed open has already closed the old file, so its topics must not stay clickable.
        contents_.clear();
        keywords_.clear();
        fillContents();
        return false;
    }
    contents_ = chm_.contents();
    keywords_ = chm_.index();
    fillContents();
    return true;
}

void HelpViewer::showMessage(const QString& text, const QString& detail) {
    // With page_ empty, resources and links have nothing to resolve against, and no topic gets
    // marked.
    page_.clear();
    message_ = text;
    // The texts are escaped because they can contain parts of the requested address. Passing both
    // to one arg() call replaces them in a single step, so a "%2" inside the first is not filled
    // in.
    setPage(QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
                .arg(text.toHtmlEscaped(), detail.toHtmlEscaped()),
            QString());
    markCurrentTopic();
    updateButtons();
    updateTitle();
    emit pageShown();
}

// QTextDocument imports a <link> style sheet only when the link names the
// type text/css, which help pages often leave out; so every linked sheet is
// read here and becomes the document's default style sheet.
void HelpViewer::setPage(const QString& html, const QString& styleSheet) {
    QTextDocument* doc = view_->document();
    doc->clear();
    // The default style sheet affects only HTML that is set after it, so it has to come before
    // setHtml().
    doc->setDefaultStyleSheet(styleSheet);
    view_->setHtml(html);
}

QString HelpViewer::styleSheetsOf(const QString& html) const {
    QString css;
    for (const QString& href : webtext::linkedStyleSheets(html)) {
        // Sheets go through the same lookup as pictures and so depend on page_ being set already.
        // A missing or outside sheet contributes an empty string.
        const QVariant sheet = loadResource(QTextDocument::StyleSheetResource, QUrl(href));
        // The line break keeps the end of one sheet from running into the start of the next.
        css += sheet.toString() + u'\n';
    }
    return css;
}

// Rebuilds the tree from the flat topic list. parents holds the chain of items from the top level
// down to the one added last.
void HelpViewer::fillContents() {
    tree_->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const HelpTopic& topic : contents_) {
        // Cutting the chain to the topic's depth leaves its parent at the back. For depths 0, 1,
        // 2, 1 the last topic shortens three items to one and hangs under the first. A jump from 0
        // to 3 has nothing to cut, and the topic becomes a child of the previous one.
        parents.resize(std::min(parents.size(), static_cast<size_t>(topic.depth)));
        auto* item =
            parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, topic.title);
        item->setData(0, Qt::UserRole, topic.page);
        parents.push_back(item);
    }
    tree_->expandAll();
    keywordList_->clear();
    for (const HelpTopic& keyword : keywords_) {
        auto* item = new QListWidgetItem(keyword.title, keywordList_);
        item->setData(Qt::UserRole, keyword.page);
    }
    // A help file without contents or index gets the whole width for its pages.
    sidePane_->setTabVisible(0, !contents_.empty());
    sidePane_->setTabVisible(1, !keywords_.empty());
    const bool anyTab = !contents_.empty() || !keywords_.empty();
    // A file with contents opens on that tab, whichever one was in use for the previous file.
    if (!contents_.empty()) sidePane_->setCurrentIndex(0);
    contentsButton_->setVisible(anyTab);
    // The state of the contents button carries over from file to file, so a pane the user has
    // hidden stays hidden.
    sidePane_->setVisible(anyTab && contentsButton_->isChecked());
}

void HelpViewer::markCurrentTopic() {
    // Marking the topic only changes the display, so the tree sends no signals while it happens.
    const QSignalBlocker quiet(tree_);
    tree_->clearSelection();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QString page =
            (*it)->data(0, Qt::UserRole).toString().section(QLatin1Char('#'), 0, 0);
        // Letter case is ignored because contents entries may spell a page differently from the
        // archive. Anchors are cut off, so the first entry for the page is marked whichever part
        // is on show; on a message page nothing is.
        if (!page_.isEmpty() && page.compare(page_, Qt::CaseInsensitive) == 0) {
            tree_->setCurrentItem(*it);
            return;
        }
    }
}

void HelpViewer::topicClicked(QTreeWidgetItem* item) {
    openTopicPage(item->data(0, Qt::UserRole).toString());
}

void HelpViewer::keywordClicked(QListWidgetItem* item) {
    openTopicPage(item->data(Qt::UserRole).toString());
}

void HelpViewer::openTopicPage(const QString& page) {
    // Headings in the tree have no page, and clicking them does nothing.
    if (page.isEmpty() || !chm_.isOpen()) return;
    // Entries are resolved from the root, not from the page on show. An outside address that
    // contentsPage() left as it stood is refused here.
    const auto place = placeInside(page, QStringLiteral("/"));
    if (!place) return;
    // Choosing the page already on show would only add a duplicate to the history. An entry with
    // an anchor still goes through, as it may lead to another part of that page.
    if (place->first.compare(page_, Qt::CaseInsensitive) == 0 && place->second.isEmpty()) return;
    go(visitInFile(place->first, place->second), nullptr);
}

void HelpViewer::updateButtons() {
    backButton_->setEnabled(canGoBack());
    forwardButton_->setEnabled(canGoForward());
}

void HelpViewer::updateTitle() {
    // A message page has no title of its own to show, so the window falls back to the plain help
    // title.
    const QString title = page_.isEmpty() ? QString() : pageTitle();
    setWindowTitle(title.isEmpty() ? kWindowTitle : kWindowTitle + QStringLiteral(" — ") + title);
}

}  // namespace tavolin
