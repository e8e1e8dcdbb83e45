/*
 * Shows local HTML pages in a text browser and keeps its own list of visits. A new address or a
 * clicked link enters through go(), which resolves it, asks beforeNavigate and appends it to
 * history_; back() and forward() ask the same way but only move index_. Unless cancelled, they end
 * in showCurrent(), which resolves the stored visit again, puts up a file, a blank page or a
 * message, and emits navigationComplete. pageFile_ ties the parts together: links, pictures and
 * style sheets resolve against it, so it must be set before the HTML is handed to the document.
 */
#include "platform/webview.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <functional>

#include "platform/webtext.h"

namespace tavolin {

// The text view under WebView. Its own history stays empty (the view keeps
// the history) and its resources come through the view's loader.
class PageBrowser : public QTextBrowser {
  public:
    using Loader = std::function<QVariant(int, const QUrl&)>;

    PageBrowser(QWidget* parent, Loader loader)
        : QTextBrowser(parent), loader_(std::move(loader)) {}

    // Always a valid QVariant: a null one would let QTextDocument read the
    // file on its own, past the program folder rules.
    QVariant loadResource(int type, const QUrl& name) override { return loader_(type, name); }

    // The keyboard's Alt+Left/Right/Up would move through QTextBrowser's own
    // (empty) history; navigation belongs to the owner of the view.
    void backward() override {}
    void forward() override {}
    void home() override {}
    void reload() override {}

  private:
    Loader loader_;
};

namespace {

// Visits kept for back() and forward().
constexpr size_t kHistoryLimit = 100;

const QString kMissingTitle = QStringLiteral("Хуудаһан олдоогүй");
const QString kMissingDetail = QStringLiteral("Страница не найдена.");
const QString kRefusedTitle = QStringLiteral("Адрес не открывается");
const QString kRefusedDetail =
    QStringLiteral("Программа работает без интернета и открывает только свои страницы.");
const QString kUnreadableDetail = QStringLiteral("Страницу не удалось прочитать.");
const QString kTooComplexTitle = QStringLiteral("Страницу нельзя показать");
const QString kTooComplexDetail =
    QStringLiteral("Страница слишком велика или её таблицы вложены слишком глубоко.");

QString readStyleSheet(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return webtext::decodeStyleSheet(in.readAll());
}

}  // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent),
      browser_(new PageBrowser(
          this, [this](int type, const QUrl& name) { return loadResource(type, name); })),
      currentUrl_(QStringLiteral("about:blank")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // With link opening off, a click only emits anchorClicked. QTextBrowser would otherwise load
    // the target itself, past beforeNavigate and history_.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setUndoRedoEnabled(false);
    browser_->setFrameShape(QFrame::NoFrame);
    connect(browser_, &QTextBrowser::anchorClicked, this, &WebView::followLink);

    // Only the owner's menu: the text view and its scroll bars ask for it
    // instead of building their own.
    const auto route = [this](QWidget* widget, QWidget* coordinates) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, coordinates](const QPoint& pos) {
                    showContextMenu(coordinates->mapToGlobal(pos));
                });
    };
    route(this, this);
    // A scroll area reports the menu position in its viewport's coordinates, not its own, so the
    // viewport does the mapping to the screen.
    route(browser_, browser_->viewport());
    route(browser_->verticalScrollBar(), browser_->verticalScrollBar());
    route(browser_->horizontalScrollBar(), browser_->horizontalScrollBar());
}

WebView::~WebView() = default;

void WebView::navigate(const QString& address) {
    go({address, QString()});
}

bool WebView::back() {
    return moveInHistory(-1);
}

bool WebView::forward() {
    return moveInHistory(1);
}

bool WebView::canGoBack() const {
    return index_ > 0;
}

bool WebView::canGoForward() const {
    return index_ + 1 < static_cast<int>(history_.size());
}

void WebView::refresh() {
    if (index_ >= 0) showCurrent(true);
}

QUrl WebView::currentUrl() const {
    return currentUrl_;
}

QString WebView::selectedText() const {
    const QTextCursor cursor = browser_->textCursor();
    if (!cursor.hasSelection()) return {};
    // Going through a document fragment turns Qt's paragraph separators into '\n';
    // QTextCursor::selectedText() would leave them in.
    return cursor.selection().toPlainText();
}

QString WebView::pageText() const {
    return browser_->toPlainText();
}

int WebView::find(const QString& text) {
    clearHighlights();
    if (text.isEmpty()) return 0;
    const QTextDocument* doc = browser_->document();
    // Each search resumes at the end of the previous match, so matches do not overlap: "aa" is
    // found twice in "aaaa". A null cursor ends the loop.
    for (QTextCursor match = doc->find(text, 0); !match.isNull(); match = doc->find(text, match)) {
        matches_.append(match);
    }
    QTextCharFormat marked;
    marked.setBackground(highlight_);
    QList<QTextEdit::ExtraSelection> selections;
    for (const QTextCursor& match : matches_)
        selections.append({match, marked});
    browser_->setExtraSelections(selections);
    scrollToMatch(0);
    return matchCount();
}

void WebView::clearHighlights() {
    matches_.clear();
    browser_->setExtraSelections({});
}

bool WebView::scrollToMatch(int index) {
    if (index < 0 || index >= matchCount()) return false;
    const QTextCursor& match = matches_.at(index);
    // Works on copies, because setPosition() drops a cursor's selection and the one in matches_
    // must keep its own.
    QTextCursor start(match);
    start.setPosition(match.selectionStart());
    QTextCursor end(match);
    end.setPosition(match.selectionEnd());
    const QRect area = browser_->cursorRect(start).united(browser_->cursorRect(end));
    const QRect visible = browser_->viewport()->rect();
    QScrollBar* vertical = browser_->verticalScrollBar();
    if (area.top() < visible.top() || area.bottom() > visible.bottom()) {
        // Puts the match a third of the way down the view. With a viewport 520 high, the bar at
        // 200 and the match at 900 in the viewport, the new value is 200 + 900 - 173 = 927, which
        // leaves the match at 173.
        vertical->setValue(vertical->value() + area.top() - visible.height() / 3);
    }
    QScrollBar* horizontal = browser_->horizontalScrollBar();
    if (area.left() < visible.left() || area.right() > visible.right()) {
        horizontal->setValue(horizontal->value() + area.left() - visible.width() / 3);
    }
    return true;
}

bool WebView::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName_);
    QPrintDialog dialog(&printer, this);
    if (browser_->textCursor().hasSelection()) {
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    return printTo(&printer);
}

bool WebView::printTo(QPrinter* printer) const {
    if (!printer || !printer->isValid()) return false;
    if (printer->docName().isEmpty()) printer->setDocName(documentName_);
    browser_->print(printer);
    return printer->printerState() != QPrinter::Error;
}

void WebView::setContextMenu(QMenu* menu) {
    menu_ = menu;
}

const QTextDocument* WebView::document() const {
    return browser_->document();
}

void WebView::go(const Visit& visit) {
    const WebAddress target = resolveWebAddress(visit.address, visit.fromPage);
    // A cancelled visit leaves the page, history_ and index_ as they were.
    if (!allowed(target.url)) return;
    // Drops the visits ahead of the current one, since a new visit starts a new branch. With 5
    // visits and index_ 2, the list shrinks to 3 and the new visit becomes index 3.
    history_.resize(static_cast<size_t>(index_ + 1));
    history_.push_back(visit);
    ++index_;
    // A long run keeps only the latest visits, so the history cannot grow
    // without bound.
    if (history_.size() > kHistoryLimit) {
        // The oldest visit goes: 101 entries become 100 and index_ moves from 100 to 99, still on
        // the newest.
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(
                                                                history_.size() - kHistoryLimit));
        index_ = static_cast<int>(history_.size()) - 1;
    }
    showCurrent(false);
}

bool WebView::moveInHistory(int step) {
    const int target = index_ + step;
    if (target < 0 || target >= static_cast<int>(history_.size())) return false;
    const Visit& visit = history_[static_cast<size_t>(target)];
    // Asked before index_ moves, so a cancelled step changes nothing.
    if (!allowed(resolveWebAddress(visit.address, visit.fromPage).url)) return false;
    index_ = target;
    showCurrent(false);
    return true;
}

bool WebView::allowed(const QUrl& url) {
    bool cancel = false;
    // The handler writes through a pointer to a local variable, so it must run during the emit: a
    // direct connection, not a queued one. With no handler connected the navigation is allowed.
    emit beforeNavigate(url, &cancel);
    return !cancel;
}

// Shows history_[index_]. A reload reads the file again and keeps the
// scroll position; otherwise the view starts at the anchor or at the top.
void WebView::showCurrent(bool reload) {
    const Visit& visit = history_[static_cast<size_t>(index_)];
    const WebAddress target = resolveWebAddress(visit.address, visit.fromPage);
    QScrollBar* vertical = browser_->verticalScrollBar();
    // Read before the page is replaced, since new HTML resets the scroll bar.
    const int scrolled = vertical->value();
    // The cursors in matches_ point into the text about to be replaced.
    clearHighlights();
    switch (target.kind) {
        case WebAddress::Kind::Blank:
            pageFile_.clear();
            setPage(QString(), QString());
            break;
        case WebAddress::Kind::Page:
            showFile(target, reload);
            break;
        case WebAddress::Kind::Missing:
            showMissing(target.given);
            break;
        case WebAddress::Kind::Refused:
            showMessage(kRefusedTitle, kRefusedDetail, target.given);
            break;
    }
    currentUrl_ = target.url;
    if (reload) {
        vertical->setValue(scrolled);
    } else if (!target.fragment.isEmpty()) {
        browser_->scrollToAnchor(target.fragment);
    } else {
        vertical->setValue(0);
    }
    emit navigationComplete(currentUrl_);
}

void WebView::showFile(const WebAddress& target, bool reload) {
    // An anchor of the page on screen: only the scroll position changes.
    if (!reload && !target.fragment.isEmpty() && target.file == pageFile_) return;
    // A reload gets here even for the page on screen, as the file may have changed. After a
    // message page pageFile_ is empty, so the file is read again too.
    QFile in(target.file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (missingPage_.isEmpty())
            showMessage(kMissingTitle, kUnreadableDetail, target.given);
        else
            showMissing(target.given);
        return;
    }
    if (in.size() > webtext::kMaxPageBytes) {
        showMessage(kTooComplexTitle, kTooComplexDetail, target.given);
        return;
    }
    // Reads at most one byte past the limit, 4194305 bytes, whatever size() reported: a file that
    // yields that many is refused by showable(), not cut short.
    const QByteArray bytes = in.read(webtext::kMaxPageBytes + 1);
    const QString html = webtext::decodePage(bytes);
    if (!webtext::showable(bytes.size(), html)) {
        showMessage(kTooComplexTitle, kTooComplexDetail, target.given);
        return;
    }
    pageFile_ = target.file;  // before the page is set: its resources are found from here
    setPage(html, styleSheetsOf(html));
}

// QTextDocument imports a <link> style sheet only when the link names the
// type text/css, which course pages often leave out; so every linked sheet is
// read here and becomes the document's default style sheet. The page's own
// <style> rules still come after it.
void WebView::setPage(const QString& html, const QString& styleSheet) {
    // A default style sheet affects only HTML set after it, so this comes before setHtml().
    // Passing no rules clears those of the previous page.
    browser_->document()->setDefaultStyleSheet(styleSheet);
    browser_->setHtml(webtext::withHashedColours(html));
}

void WebView::showMessage(const QString& title, const QString& detail, const QString& address) {
    pageFile_.clear();
    // The three-argument arg() fills all places in one pass, so a "%1" inside the address is left
    // alone; escaping keeps markup in it from being read as HTML.
    setPage(QStringLiteral("<html><body><h2>%1</h2><p>%2</p><p>%3</p></body></html>")
                .arg(title.toHtmlEscaped(), detail.toHtmlEscaped(), address.toHtmlEscaped()),
            QString());
}

void WebView::showMissing(const QString& address) {
    if (missingPage_.isEmpty()) {
        showMessage(kMissingTitle, kMissingDetail, address);
        return;
    }
    pageFile_.clear();
    // replace() changes its string in place, so it works on a copy and missingPage_ keeps its "%1"
    // for the next address.
    setPage(QString(missingPage_).replace(QStringLiteral("%1"), address.toHtmlEscaped()),
            QString());
}

void WebView::followLink(const QUrl& link) {
    go({linkAddress(link), pageFile_});
}

QVariant WebView::loadResource(int type, const QUrl& name) const {
    // Linked style sheets were applied with the page (see setPage).
    if (type != QTextDocument::ImageResource) return QVariant(QString());
    const WebAddress target = resolveWebAddress(linkAddress(name), pageFile_);
    // A null image is still a valid QVariant, which is what PageBrowser::loadResource() has to
    // return.
    if (target.kind != WebAddress::Kind::Page) return QVariant(QImage());
    QImageReader reader(target.file);
    // Goes by the file's bytes, not its extension, so a JPEG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    return QVariant(reader.read());
}

QString WebView::styleSheetsOf(const QString& html) const {
    QString css;
    for (const QString& href : webtext::linkedStyleSheets(html)) {
        const WebAddress sheet = resolveWebAddress(href, pageFile_);
        // Sheets are joined in page order, so later rules win over equal earlier ones; the line
        // break keeps the text of two files apart. A link that does not resolve to a page is
        // skipped.
        if (sheet.kind == WebAddress::Kind::Page) css += readStyleSheet(sheet.file) + u'\n';
    }
    return css;
}

void WebView::showContextMenu(const QPoint& globalPos) {
    // popup() returns at once, so another request can arrive while the menu is still open; it is
    // ignored.
    if (!menu_ || menu_->isVisible()) return;
    menu_->popup(globalPos);
}

}  // namespace tavolin
