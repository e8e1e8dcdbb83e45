#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <vector>

class QTextDocument;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct chmFile;

namespace tavolin {

// One entry of a help file's table of contents.
struct HelpTopic {
    QString title;
    QString page;   // "/guide/ps.html" inside the help file; empty for a heading without a page
    int depth = 0;  // 0 for the top level
};

// The compiled help file (.chm) the course ships as "help.chm": its pages,
// pictures and style sheets, read straight out of the file.
class ChmFile {
  public:
    ChmFile();
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Opens `path` (closing any file opened before); on failure errorString()
    // says why.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // The object at `pathInside` ("/guide/ps.html"; a missing leading "/" is
    // added). The exact name is tried first, then the names of the file
    // without regard to letter case, because the course spells its help
    // addresses inconsistently. nullopt when there is no such object.
    std::optional<QByteArray> read(const QString& pathInside) const;
    // The stored name of the object `pathInside` names (letter case as in the
    // file), or empty when there is none.
    QString find(const QString& pathInside) const;

    // Every page (.htm and .html object) of the file, in the file's order.
    QStringList pages() const;

    // What the file's "#SYSTEM" object names; empty when it names nothing.
    QString title() const { return title_; }
    // The page shown when an address names none: the declared default topic,
    // else "/index.html" or "/index.htm", else the first page of the
    // contents, else the first page.
    QString defaultTopic() const;
    // The table of contents: the .hhc file "#SYSTEM" names, else the first
    // .hhc object of the file.
    std::vector<HelpTopic> contents() const;
    // The index: keywords with the page each leads to (the first one an
    // entry names), from the .hhk file "#SYSTEM" names, else the first .hhk
    // object of the file. Empty when the file has none.
    std::vector<HelpTopic> index() const;

  private:
    std::vector<HelpTopic> sitemap(const QString& declared, const QString& extension) const;
    void readObjectNames();
    void readSystem();

    chmFile* handle_ = nullptr;
    QString path_;
    QString error_;
    QStringList objects_;              // stored names ("/guide/ps.html"), files only
    QHash<QString, QString> byLower_;  // lower-case name -> stored name
    QString title_;
    QString declaredTopic_;
    QString contentsFile_;
    QString indexFile_;
};

// A help address as the course writes it: "./help.chm::/guide/ps.html".
struct HelpAddress {
    QString file;      // "./help.chm": a course path of the program folder
    QString page;      // "/guide/ps.html"; empty for the file's default topic
    QString fragment;  // the anchor after '#', empty when none
    QString problem;   // why the address cannot be followed; empty when it can
    bool valid() const { return problem.isEmpty(); }
};

// Splits at "::". Back slashes become slashes, the page gains a leading "/"
// and "." components go. An address without "::" (or with nothing after it)
// names the default topic. A page with a ".." component, or an address
// without a file, is refused (problem set).
HelpAddress parseHelpAddress(const QString& address);

// The text of a help page or contents file: a byte order mark or a declared
// charset decides (windows-1251 is the course code page with its Buryat
// letters); with neither, UTF-8 when the bytes are valid UTF-8, else the
// course code page.
QString decodeHelpPage(const QByteArray& bytes);

// The entries of an HTML Help sitemap (.hhc): every <OBJECT type="text/sitemap">
// with its "Name" and "Local" parameters, the depth given by the <UL> nesting.
// Pages are made absolute inside the help file ("guide/ps.html" -> "/guide/ps.html").
std::vector<HelpTopic> parseHelpContents(const QString& sitemap);

class HelpPageView;

// The help window: a top-level window of its own with back, forward and
// contents buttons, the table of contents and the index on the left (each
// tab only when the help file has it, the pane and its button only when it
// has either) and the page on the right. Pages, style sheets and pictures come from inside the help
// file; links between its pages stay inside it and links that lead out of it (http, mailto, ...)
// are not followed. A help file or page that cannot be found shows a short message in the window.
class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Shows `address` ("./help.chm::/guide/ps.html") in the one help window
    // of the run: created on first use, then reused and brought to the front.
    // With an owner the window stays over the owner's window.
    static void showHelp(const QString& address, QWidget* owner = nullptr);
    // That window; null before the first showHelp().
    static HelpViewer* instance();

    // Shows `address` in this window. False, with `error` saying why, when
    // the page cannot be shown; the window then shows a message instead.
    bool showPage(const QString& address, QString* error = nullptr);

    bool back();
    bool forward();
    bool canGoBack() const;
    bool canGoForward() const;

    // What a click on a link of the page does; false when the link is not
    // followed (it leads out of the help file) or leads to nothing.
    bool openLink(const QUrl& link);

    // The help file and page on screen ("/guide/ps.html" as stored in the
    // file); both empty while a message is shown.
    QString currentFile() const;
    QString currentPage() const;
    // The message shown instead of a page; empty while a page is shown.
    QString message() const { return message_; }
    QString pageTitle() const;
    QString pageText() const;
    const QTextDocument* document() const;
    const std::vector<HelpTopic>& contents() const { return contents_; }
    const std::vector<HelpTopic>& keywords() const { return keywords_; }
    // The pane with the contents and index tabs; hidden when the file has neither.
    QTabWidget* sidePane() const { return sidePane_; }

    // The help file's resource named `name` in the page on screen, as the
    // page view loads it: a QImage for pictures, text for style sheets.
    QVariant loadResource(int type, const QUrl& name) const;

  signals:
    // After a page, or the message that stands for it, is on screen.
    void pageShown();

  private:
    struct Visit {
        QString file;  // absolute path of the help file; empty when it was not found
        QString page;
        QString fragment;
        QString problem;  // the message to show instead of the page
        QString detail;   // the line under it
        QString error;    // the reason, for the caller
    };

    Visit visitFor(const QString& address) const;
    Visit visitInFile(const QString& page, const QString& fragment) const;
    bool go(const Visit& visit, QString* error);
    bool showVisit(const Visit& visit, QString* error);
    bool openFile(const QString& file, QString* error);
    void showMessage(const QString& text, const QString& detail);
    void setPage(const QString& html, const QString& styleSheet);
    QString styleSheetsOf(const QString& html) const;
    void fillContents();
    void markCurrentTopic();
    void topicClicked(QTreeWidgetItem* item);
    void keywordClicked(QListWidgetItem* item);
    void openTopicPage(const QString& page);
    void updateButtons();
    void updateTitle();

    ChmFile chm_;
    std::vector<HelpTopic> contents_;
    std::vector<HelpTopic> keywords_;
    std::vector<Visit> history_;
    int index_ = -1;
    QString page_;
    QString message_;

    QToolButton* backButton_;
    QToolButton* forwardButton_;
    QToolButton* contentsButton_;
    QTreeWidget* tree_;
    QListWidget* keywordList_;
    QTabWidget* sidePane_;
    HelpPageView* view_;

    static QPointer<HelpViewer> instance_;
};

}  // namespace tavolin
