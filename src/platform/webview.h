#pragma once

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QUrl>
#include <QWidget>
#include <vector>

#include "platform/webaddress.h"

class QPrinter;
class QTextDocument;

namespace tavolin {

class PageBrowser;

// The course's web browser: shows the HTML pages of the program folder
// (theory, tables, reader texts, information pages) in a QTextBrowser.
//
// Every navigation - navigate(), back(), forward() and links clicked in the
// page - first goes through beforeNavigate, whose handler may cancel it, and
// ends with navigationComplete once the page is on screen. A page that cannot
// be found, and any address outside the program folder's files (http, mailto,
// ...), shows a short message page instead; the course works offline and
// never fetches anything from the network. The history keeps the latest 100
// visits.
class WebView : public QWidget {
    Q_OBJECT
  public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // "about:blank", a "file://" address or a course path ("./data/theory/1_1.htm",
    // ".\data\x.htm", an absolute path in the program folder), with an
    // optional "#anchor" to scroll to. Relative paths start at the program folder.
    void navigate(const QString& address);
    // Both return false when there is nowhere to go or the hook cancelled.
    bool back();
    bool forward();
    bool canGoBack() const;
    bool canGoForward() const;
    // Reads the current page again (clearing find highlights), keeping the
    // scroll position. No beforeNavigate for a refresh.
    void refresh();
    // about:blank before the first navigation.
    QUrl currentUrl() const;

    // The selection as plain text (paragraphs separated by '\n'); empty when
    // nothing is selected.
    QString selectedText() const;
    // The page's text.
    QString pageText() const;

    // Highlights every occurrence of `text` (letter case ignored), scrolls the
    // first into view and returns how many there are. Earlier highlights go.
    int find(const QString& text);
    void clearHighlights();
    int matchCount() const { return static_cast<int>(matches_.size()); }
    // Scrolls match `index` of the last find() into view; false when there is none.
    bool scrollToMatch(int index);
    void setHighlightColor(const QColor& colour) { highlight_ = colour; }

    // Asks with the print dialog, then prints the page. False when the user
    // cancelled or printing failed.
    bool print();
    bool printTo(QPrinter* printer) const;
    // The name a printed page goes by (the print queue, the PDF's title):
    // the screen sets the title of the text it opens; empty gives none.
    void setDocumentName(const QString& name) { documentName_ = name; }
    QString documentName() const { return documentName_; }

    // What a screen shows in its own look for a page that is not there: HTML
    // in which "%1" stands for the address asked for (escaped). Empty: the
    // view's plain message page.
    void setMissingPage(const QString& html) { missingPage_ = html; }

    // The only menu the view ever shows on a right click (none by default).
    // The owner keeps it; the view forgets it when it is destroyed.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const { return menu_; }

    // The page as laid out, with its resources (pictures).
    const QTextDocument* document() const;

  signals:
    // Before every navigation; a handler sets *cancel to true to stay on the page.
    void beforeNavigate(const QUrl& url, bool* cancel);
    // After a page (or the message page that stands for it) is shown.
    void navigationComplete(const QUrl& url);

  private:
    // One step of the history: the address as given and the page it was
    // followed from, so that it resolves the same way again.
    struct Visit {
        QString address;
        QString fromPage;
    };

    void go(const Visit& visit);
    bool moveInHistory(int step);
    bool allowed(const QUrl& url);
    void showCurrent(bool reload);
    void showFile(const WebAddress& target, bool reload);
    void setPage(const QString& html, const QString& styleSheet);
    void showMessage(const QString& title, const QString& detail, const QString& address);
    void showMissing(const QString& address);
    void followLink(const QUrl& link);
    QVariant loadResource(int type, const QUrl& name) const;
    QString styleSheetsOf(const QString& html) const;
    void showContextMenu(const QPoint& globalPos);

    PageBrowser* browser_;
    std::vector<Visit> history_;
    int index_ = -1;
    QUrl currentUrl_;
    QString documentName_;
    QString pageFile_;  // the file on screen; empty for about:blank and message pages
    QList<QTextCursor> matches_;
    QColor highlight_ = Qt::yellow;
    QPointer<QMenu> menu_;
    QString missingPage_;
};

}  // namespace tavolin
