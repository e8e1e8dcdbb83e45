/*
 * Drives a real, visible web view through pages written to a temporary course folder and checks
 * what the reader would see. A test writes HTML, style sheets or pictures, calls navigate or
 * clicks a link, and then reads the page text, the current URL, the scroll position or the emitted
 * signals. Navigation asks beforeNavigate first, where a listener may cancel, and reports
 * navigationComplete once something is shown, be it the page or a message in its place. History,
 * search highlights, printing and the context menu are tested on top of that. Private state is
 * reached through the QTextBrowser inside the view.
 */
#include "platform/webview.h"
#include "platform/webtext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <memory>

#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// In standard windows-1251 these three bytes are ї, ћ and є, so a page that shows kBuryat was
// decoded with the course's own letters.
const QByteArray kBuryatCp1251("\xBF\x9E\xBA");  // ү һ ө in the course code page
const QString kBuryat = QStringLiteral("үһө");

// No charset is declared unless the caller puts one into the head; tests of the default decoding
// depend on that.
QByteArray html(const QByteArray& body, const QByteArray& head = {}) {
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
}

// Two hundred paragraphs are far taller than the 300 pixel view, so whatever is passed as the end
// starts out below the visible part and needs scrolling to be seen.
QByteArray longPage(const QByteArray& end) {
    QByteArray body;
    for (int i = 0; i < 200; ++i)
        body += "<p>line " + QByteArray::number(i) + "</p>";
    return html(body + end);
}

// Encodes the picture in memory. Width and height differ, 4 by 3, so a loaded image can be
// recognised by its size as well as its colour.
QByteArray bmp(const QColor& colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// An open menu is a top-level window, so the search goes through the application's windows and not
// through the view's children.
QList<QMenu*> visibleMenus() {
    QList<QMenu*> menus;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            menus.append(menu);
    }
    return menus;
}

}  // namespace

// Each test gets a new view and a new folder. The view is really shown, because cursor rectangles,
// scroll ranges and mouse clicks need a finished layout.
class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The content folder has to be set before the first navigate, since the "./data/..."
        // addresses in the tests are resolved against it.
        ContentPaths::setCurrent(folder.path());
        view.resize(400, 300);
        view.show();
    }

    QTextBrowser* text() { return view.findChild<QTextBrowser*>(); }

    // Where the viewport shows the character at `position`.
    QPoint pointAt(int position) {
        // A separate cursor is used so that the browser's own cursor and selection stay untouched.
        // The point is in viewport coordinates and goes stale as soon as the view scrolls.
        QTextCursor cursor(text()->document());
        cursor.setPosition(position);
        return text()->cursorRect(cursor).center();
    }

    // The text position of the link whose text is `label`.
    int linkPosition(const QString& label) {
        // Goes through the fragments, which are runs of text in one format. A link with, say, one
        // bold word in it is split into several fragments and would not be found by its whole
        // label.
        for (QTextBlock block = text()->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isAnchor() && fragment.text() == label) {
                    // One past the start puts the point between the first two letters, inside the
                    // link and not on its edge, where a click could miss.
                    return fragment.position() + 1;
                }
            }
        }
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded here and the caller goes on with position 0.
        ADD_FAILURE() << "no link " << label.toStdString();
        return 0;
    }

    // Clicks without scrolling, so the link has to be in the visible part of the page already.
    void clickLink(const QString& label) {
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, pointAt(linkPosition(label)));
    }

    QColor colourOf(const QString& word) {
        // Takes the first fragment that contains the word. If there is none the result is an
        // invalid colour, which equals no real one, so a comparison for equality fails.
        for (QTextBlock block = text()->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().text().contains(word)) {
                    return it.fragment().charFormat().foreground().color();
                }
            }
        }
        return {};
    }

    // Members are destroyed in reverse order, so the view goes before the folder whose files it
    // shows.
    testutil::TempFolder folder;
    WebView view;
};

TEST_F(WebViewTest, DecodesPagesByTheirDeclaredCharset) {
    struct Case {
        const char* file;
        QByteArray bytes;
    };
    // The same three letters are stored in three ways. Without a declaration the bytes must be
    // read in the course code page, and a declared windows-1251 must be read with the course's
    // letters too.
    const Case cases[] = {
        {"data/plain.htm", html("<p>" + kBuryatCp1251 + "</p>")},
        {"data/utf8.htm", html("<p>" + kBuryat.toUtf8() + "</p>", "<meta charset=\"utf-8\">")},
        {"data/cp1251.htm",
         html("<p>" + kBuryatCp1251 + "</p>",
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">")},
    };
    for (const Case& c : cases) {
        folder.write(QString::fromLatin1(c.file), c.bytes);
        view.navigate("./" + QString::fromLatin1(c.file));
        EXPECT_EQ(view.pageText().trimmed(), kBuryat) << c.file;
    }
}

TEST_F(WebViewTest, FindsPagesWhateverTheLetterCase) {
    const QString page = folder.write("Data/Theory/Mixed.HTM", html("<p>found</p>"));
    // The spy is attached before navigating, as the signal arrives during the call. Its URL has to
    // carry the spelling on disk and not the one that was typed.
    QSignalSpy complete(&view, &WebView::navigationComplete);
    view.navigate(".\\DATA\\theory\\mixed.htm");
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(page));
    EXPECT_EQ(view.pageText().trimmed(), "found");
    ASSERT_EQ(complete.size(), 1);
    EXPECT_EQ(complete.at(0).at(0).toUrl(), QUrl::fromLocalFile(page));
}

TEST_F(WebViewTest, AppliesLinkedStyleSheetsFoundRegardlessOfCase) {
    folder.write("data/css/bur.css", ".red { color: #ff0000 } .blue { color: #0000ff }");
    // The class "blue" is defined twice, as #0000ff in the linked sheet and as #00ff00 in the
    // page. The later rule wins in CSS, so the order in which the two are applied shows in the
    // colour of OWN.
    folder.write("data/theory/1.htm",
                 html("<p>plain <span class=\"red\">RED</span> <span class=\"blue\">OWN</span></p>",
                      "<link rel=\"stylesheet\" href=\"..\\CSS\\BUR.CSS\">"
                      "<style>.blue { color: #00ff00 }</style>"));
    view.navigate("./data/theory/1.htm");
    EXPECT_EQ(colourOf("RED"), QColor(255, 0, 0));
    // The page's own rules come after the linked sheet.
    EXPECT_EQ(colourOf("OWN"), QColor(0, 255, 0));
    EXPECT_NE(colourOf("plain"), QColor(255, 0, 0));
}

TEST_F(WebViewTest, StyleSheetInTheCourseCodePageIsReadAsSuch) {
    // A class name only valid UTF-8 would lose: .ү in code page 1251.
    folder.write("data/bur.css", "." + kBuryatCp1251.left(1) + " { color: #ff0000 }");
    // The page spells the class in UTF-8, the sheet with the single byte BF. They match only if
    // the sheet is decoded by itself and does not inherit the page's charset. The upper-case tag
    // and the unquoted attributes check that the link is still recognised.
    folder.write(
        "data/page.htm",
        html("<p><span class=\"" + kBuryat.left(1).toUtf8() + "\">WORD</span></p>",
             "<meta charset=\"utf-8\"><LINK rel=stylesheet type=\"text/css\" href=bur.css>"));
    view.navigate("./data/page.htm");
    EXPECT_EQ(colourOf("WORD"), QColor(255, 0, 0));
}

TEST_F(WebViewTest, LoadsPicturesFromThePageFolderRegardlessOfCase) {
    folder.write("images/pic.bmp", bmp(Qt::red));
    folder.write("data/theory/1.htm", html("<p><img src=\"..\\..\\IMAGES\\Pic.BMP\"></p>"));
    view.navigate("./data/theory/1.htm");
    // The document is asked under the very src the page wrote, backslashes included, since that is
    // the name it requests the picture by.
    const QImage image =
        view.document()
            ->resource(QTextDocument::ImageResource, QUrl("..\\..\\IMAGES\\Pic.BMP"))
            .value<QImage>();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(WebViewTest, RefreshReadsPicturesAgain) {
    folder.write("images/pic.bmp", bmp(Qt::red));
    folder.write("data/1.htm", html("<p><img src=\"../images/pic.bmp\"></p>"));
    const auto picture = [&] {
        return view.document()
            ->resource(QTextDocument::ImageResource, QUrl("../images/pic.bmp"))
            .value<QImage>();
    };
    view.navigate("./data/1.htm");
    // Besides proving the first load, this makes sure the red picture is already held by the
    // document. QTextDocument keeps loaded resources, so the blue one can appear later only if
    // refresh reads the file again.
    ASSERT_EQ(picture().pixelColor(0, 0), QColor(Qt::red));
    folder.write("images/pic.bmp", bmp(Qt::blue));
    view.refresh();
    EXPECT_EQ(picture().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(WebViewTest, NeverLoadsPicturesFromOutsideTheProgramFolder) {
    // The picture exists and is a valid BMP, so a null image below means that it was refused and
    // not that it failed to load.
    testutil::TempFolder elsewhere;
    const QString outside = elsewhere.write("pic.bmp", bmp(Qt::blue));
    const QString src = QUrl::fromLocalFile(outside).toString();
    folder.write("data/1.htm", html("<p><img src=\"" + src.toUtf8() + "\"></p>"));
    view.navigate("./data/1.htm");
    EXPECT_TRUE(view.document()
                    ->resource(QTextDocument::ImageResource, QUrl(src))
                    .value<QImage>()
                    .isNull());
}

TEST_F(WebViewTest, BackAndForwardOverThreePages) {
    QStringList files;
    for (const char* name : {"a", "b", "c"}) {
        files << folder.write(QStringLiteral("data/%1.htm").arg(name),
                              html(QByteArray("<p>page ") + name + "</p>"));
    }
    QSignalSpy complete(&view, &WebView::navigationComplete);
    EXPECT_FALSE(view.canGoBack());
    for (const char* name : {"a", "b", "c"})
        view.navigate(QStringLiteral("./data/%1.htm").arg(name));
    EXPECT_TRUE(view.canGoBack());
    EXPECT_FALSE(view.canGoForward());
    EXPECT_FALSE(view.forward());

    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.pageText().trimmed(), "page b");
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.pageText().trimmed(), "page a");
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(files[0]));
    // The blank state of a new view is no visit: going back ends at page a, the first one opened.
    EXPECT_FALSE(view.canGoBack());
    EXPECT_FALSE(view.back());
    EXPECT_TRUE(view.canGoForward());

    EXPECT_TRUE(view.forward());
    EXPECT_EQ(view.pageText().trimmed(), "page b");
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(files[1]));
    // Three calls of navigate, two successful steps back and one forward make six. The back and
    // forward calls that returned false add nothing.
    EXPECT_EQ(complete.size(), 6);
    EXPECT_EQ(complete.last().at(0).toUrl(), QUrl::fromLocalFile(files[1]));

    // A new page drops the pages ahead.
    view.navigate("./data/a.htm");
    EXPECT_FALSE(view.canGoForward());
    // The history is now a, b, a, so one step back gives b; c is gone.
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.pageText().trimmed(), "page b");
}

TEST_F(WebViewTest, TheHistoryKeepsTheLatestHundredVisits) {
    for (int i = 0; i < 150; ++i)
        folder.write(QStringLiteral("data/%1.htm").arg(i),
                     html("<p>page " + QByteArray::number(i) + "</p>"));
    for (int i = 0; i < 150; ++i)
        view.navigate(QStringLiteral("./data/%1.htm").arg(i));
    int steps = 0;
    while (view.back())
        ++steps;
    // Of the 150 visits the pages 50 to 149 remain. Standing on 149, there are 99 steps back to
    // page 50.
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(view.pageText().trimmed(), "page 50");
    EXPECT_TRUE(view.forward());
    EXPECT_EQ(view.pageText().trimmed(), "page 51");
}

TEST_F(WebViewTest, RefreshReadsThePageAgainAndStaysOnIt) {
    folder.write("data/a.htm", html("<p>first</p>"));
    const QString page = folder.write("data/b.htm", longPage("<p>old word</p>"));
    view.navigate("./data/a.htm");
    view.navigate("./data/b.htm");
    EXPECT_EQ(view.find("word"), 1);
    // Set after the search, because find scrolls to its match and would overwrite the value.
    text()->verticalScrollBar()->setValue(100);
    // The new text has as many paragraphs as the old, so position 100 still exists after the
    // reload.
    folder.write("data/b.htm", longPage("<p>new text</p>"));

    // Attached after the first two pages, so the count covers the refresh alone.
    QSignalSpy complete(&view, &WebView::navigationComplete);
    view.refresh();
    EXPECT_TRUE(view.pageText().contains("new text"));
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(page));
    EXPECT_EQ(complete.size(), 1);
    EXPECT_TRUE(view.canGoBack());
    EXPECT_FALSE(view.canGoForward());
    // The highlights belonged to the old text, and the word is no longer in the new one, so none
    // may survive.
    EXPECT_EQ(view.matchCount(), 0);
    EXPECT_TRUE(text()->extraSelections().isEmpty());
    EXPECT_EQ(text()->verticalScrollBar()->value(), 100);
}

TEST_F(WebViewTest, CancelledNavigationKeepsThePage) {
    const QString theory = folder.write("data/theory/1_1.htm", html("<p>theory</p>"));
    folder.write("data/gramtoli/gramtoli.htm", html("<p>dictionary</p>"));
    QList<QUrl> asked;
    // The listener answers through the pointer: writing true stops the navigation before anything
    // changes.
    QObject::connect(&view, &WebView::beforeNavigate, [&](const QUrl& url, bool* cancel) {
        asked.append(url);
        if (url.toString().contains("gramtoli")) *cancel = true;
    });
    view.navigate("./data/theory/1_1.htm");
    QSignalSpy complete(&view, &WebView::navigationComplete);
    view.navigate("./data/gramtoli/gramtoli.htm#term");

    // Both navigations were asked about, the allowed and the cancelled one. The second left no
    // trace: same page, no history entry and no completion signal.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].fragment(), "term");
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(theory));
    EXPECT_EQ(view.pageText().trimmed(), "theory");
    EXPECT_FALSE(view.canGoBack());
    EXPECT_EQ(complete.size(), 0);
}

TEST_F(WebViewTest, CancelledBackStaysWhereItIs) {
    folder.write("data/a.htm", html("<p>a</p>"));
    folder.write("data/b.htm", html("<p>b</p>"));
    view.navigate("./data/a.htm");
    view.navigate("./data/b.htm");
    // Connected after both pages were opened, as it would have cancelled those as well.
    QObject::connect(&view, &WebView::beforeNavigate,
                     [](const QUrl&, bool* cancel) { *cancel = true; });
    EXPECT_FALSE(view.back());
    EXPECT_EQ(view.pageText().trimmed(), "b");
    // The place in the history did not move either, so page a is still behind.
    EXPECT_TRUE(view.canGoBack());
}

TEST_F(WebViewTest, LinkClicksGoThroughTheHook) {
    const QString theory = folder.write(
        "data/theory/1_1.htm", html("<p>see <a href=\"..\\Tables\\1.htm\">table</a> here</p>"));
    const QString table = folder.write("data/tables/1.htm", html("<p>the table</p>"));
    for (const bool cancel : {true, false}) {
        // Opened before the hook is connected, so the one recorded question can come from the
        // click alone.
        view.navigate("./data/theory/1_1.htm");
        QList<QUrl> asked;
        auto hook =
            QObject::connect(&view, &WebView::beforeNavigate, [&](const QUrl& url, bool* stop) {
                asked.append(url);
                *stop = cancel;
            });
        clickLink("table");
        // The hook refers to variables of this pass of the loop while the view lives on, so it has
        // to be disconnected before they go out of scope.
        QObject::disconnect(hook);
        ASSERT_EQ(asked.size(), 1) << "cancel " << cancel;
        EXPECT_EQ(asked[0], QUrl::fromLocalFile(table));
        EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(cancel ? theory : table));
        EXPECT_EQ(view.pageText().trimmed(), cancel ? "see table here" : "the table");
    }
    // The second pass was not cancelled and followed the link, so the table page is current and
    // theory lies behind it.
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(theory));
}

TEST_F(WebViewTest, RefusesInternetAddressesWithAMessage) {
    const QString page =
        folder.write("data/1.htm", html("<p><a href=\"http://example.org/page\">out</a></p>"));
    view.navigate("./data/1.htm");
    QList<QUrl> asked;
    // Leaves the cancel flag alone, so the navigation goes on and the refusal comes from the view
    // itself.
    QObject::connect(&view, &WebView::beforeNavigate,
                     [&](const QUrl& url, bool*) { asked.append(url); });
    clickLink("out");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QUrl("http://example.org/page"));
    EXPECT_TRUE(view.pageText().contains(QStringLiteral("без интернета")));
    EXPECT_TRUE(view.pageText().contains("http://example.org/page"));
    // The message took a place in the history like a page, and one step back returns to the page
    // with the link.
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(page));
}

TEST_F(WebViewTest, MissingPageShowsAMessageAndCompletes) {
    QSignalSpy complete(&view, &WebView::navigationComplete);
    view.navigate("./data/theory/<b>9</b>.htm");
    ASSERT_EQ(complete.size(), 1);
    EXPECT_TRUE(complete.at(0).at(0).toUrl().isLocalFile());
    EXPECT_TRUE(view.pageText().contains(QStringLiteral("Хуудаһан олдоогүй")));
    // The path is shown as text, not taken as markup.
    EXPECT_TRUE(view.pageText().contains("./data/theory/<b>9</b>.htm"));
}

// Tables nested thousands deep overflowed the stack in the layout, and a
// couple of dozen took minutes; such pages, and huge ones, are refused.
TEST_F(WebViewTest, PagesTooDeepOrTooLargeShowTheCannotBeShownPage) {
    // Builds one table inside another, to the given depth, around a single word. Three levels must
    // be shown; twenty are already refused.
    const auto nested = [](int depth) {
        QByteArray page = "<html><body>";
        for (int i = 0; i < depth; ++i)
            page += "<table><tr><td>";
        page += "deep";
        for (int i = 0; i < depth; ++i)
            page += "</td></tr></table>";
        return page + "</body></html>";
    };
    folder.write("data/theory/fine.htm", nested(3));
    folder.write("data/theory/tables.htm", nested(3000));
    folder.write("data/theory/twenty.htm", nested(20));
    folder.write("data/theory/divs.htm", QByteArray("<div>").repeated(5000) + "x");
    // A flat page with one paragraph, so nothing but its length can be the reason for refusing it.
    // With the three characters of the tag it is 13 bytes over the limit.
    folder.write("data/theory/huge.htm", "<p>" + QByteArray(webtext::kMaxPageBytes + 10, 'a'));
    // In HTML a new paragraph ends the one before, so three thousand open tags are not three
    // thousand levels. A depth count that took them for nesting would refuse ordinary pages.
    folder.write("data/theory/paragraphs.htm", QByteArray("<p>line<br>").repeated(3000));

    view.navigate("./data/theory/fine.htm");
    EXPECT_EQ(view.pageText().trimmed(), "deep");
    view.navigate("./data/theory/paragraphs.htm");  // unclosed <p>s are ordinary
    EXPECT_TRUE(view.pageText().startsWith("line"));
    for (const char* page : {"tables", "twenty", "divs", "huge"}) {
        QSignalSpy complete(&view, &WebView::navigationComplete);
        view.navigate(QStringLiteral("./data/theory/%1.htm").arg(page));
        // A refused page still completes exactly once, so a listener waiting for the signal is not
        // left hanging.
        EXPECT_EQ(complete.size(), 1) << page;
        EXPECT_TRUE(view.pageText().contains(QStringLiteral("Страницу нельзя показать"))) << page;
    }
}

TEST_F(WebViewTest, AScreenShowsMissingPagesInItsOwnLook) {
    // The address takes the place of %1. It contains tags here, and these have to appear as text,
    // as in the view's own message.
    view.setMissingPage(
        "<html><body bgcolor=\"#fffaf0\"><h1>Текст олдоогүй</h1><p>%1</p></body></html>");
    view.navigate("./data/uran/1/<i>7</i>.htm");
    EXPECT_TRUE(view.pageText().contains(QStringLiteral("Текст олдоогүй")));
    EXPECT_TRUE(view.pageText().contains("./data/uran/1/<i>7</i>.htm"));
    EXPECT_TRUE(view.currentUrl().isLocalFile());
    view.setMissingPage(QString());
    view.navigate("./data/uran/1/8.htm");
    EXPECT_TRUE(view.pageText().contains(QStringLiteral("Хуудаһан олдоогүй")));
}

TEST_F(WebViewTest, BlankPage) {
    folder.write("data/a.htm", html("<p>a</p>"));
    EXPECT_EQ(view.currentUrl(), QUrl("about:blank"));
    view.navigate("./data/a.htm");
    QSignalSpy complete(&view, &WebView::navigationComplete);
    view.navigate("about:blank");
    EXPECT_EQ(view.currentUrl(), QUrl("about:blank"));
    EXPECT_TRUE(view.pageText().trimmed().isEmpty());
    EXPECT_EQ(complete.size(), 1);
    // A blank page that was asked for is a visit of its own, unlike the blank state at the start.
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.pageText().trimmed(), "a");
}

TEST_F(WebViewTest, AnchorScrollsToItsPlace) {
    folder.write("data/long.htm", longPage("<p><a name=\"end\">end</a></p>"));
    view.navigate("./data/long.htm#end");
    QScrollBar* bar = text()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);
    // The same file without the anchor is a separate visit and starts at the top; going back to
    // the first visit returns to the scrolled place.
    view.navigate("./data/long.htm");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(view.back());
    EXPECT_GT(bar->value(), 0);
}

TEST_F(WebViewTest, LinkToAnAnchorOfTheSamePageScrollsThere) {
    // The link is inserted right after the body tag, at the top, where it can be clicked without
    // scrolling, while its target lies below the visible part.
    const QString page = folder.write(
        "data/long.htm", longPage("<p><a name=\"end\">end</a></p>")
                             .replace("<body>", "<body><p><a href=\"#end\">down</a></p>"));
    view.navigate("./data/long.htm");
    QList<QUrl> asked;
    QObject::connect(&view, &WebView::beforeNavigate,
                     [&](const QUrl& url, bool*) { asked.append(url); });
    clickLink("down");
    ASSERT_EQ(asked.size(), 1);
    // The page wrote a bare "#end", but the listener gets the full address of the current file
    // with the fragment added.
    QUrl expected = QUrl::fromLocalFile(page);
    expected.setFragment("end");
    EXPECT_EQ(asked[0], expected);
    EXPECT_EQ(view.currentUrl(), expected);
    EXPECT_GT(text()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view.back());
    EXPECT_EQ(view.currentUrl(), QUrl::fromLocalFile(page));
    EXPECT_EQ(text()->verticalScrollBar()->value(), 0);
}

TEST_F(WebViewTest, FindHighlightsEveryMatch) {
    folder.write("data/1.htm", html(QStringLiteral("<p>бэшэг нэгэ, Бэшэг хоёр</p><p>БЭШЭГ</p>"
                                                   "<p>үгэ</p>")
                                        .toUtf8(),
                                    "<meta charset=utf-8>"));
    view.navigate("./data/1.htm");
    // Counts both spellings in the first paragraph and the capitals in the second, so case is
    // ignored for Cyrillic too.
    EXPECT_EQ(view.find(QStringLiteral("бэшэг")), 3);
    const auto selections = text()->extraSelections();
    ASSERT_EQ(selections.size(), 3);
    for (const auto& selection : selections) {
        EXPECT_EQ(selection.cursor.selectedText().toLower(), QStringLiteral("бэшэг"));
        EXPECT_EQ(selection.format.background().color(), QColor(Qt::yellow));
    }
    // A search without a match must also remove the highlights of the one before.
    EXPECT_EQ(view.find(QStringLiteral("һайн")), 0);
    EXPECT_TRUE(text()->extraSelections().isEmpty());

    // Set before the next find, which then marks its matches in this colour.
    view.setHighlightColor(QColor(0xc8, 0xc8, 0xc8));
    EXPECT_EQ(view.find(QStringLiteral("үгэ")), 1);
    EXPECT_EQ(text()->extraSelections().at(0).format.background().color(),
              QColor(0xc8, 0xc8, 0xc8));
    view.clearHighlights();
    EXPECT_TRUE(text()->extraSelections().isEmpty());
    EXPECT_EQ(view.matchCount(), 0);
}

TEST_F(WebViewTest, FindScrollsAMatchIntoView) {
    folder.write("data/long.htm", longPage("<p>needle</p>"));
    view.navigate("./data/long.htm");
    // Starting at the top is a precondition: otherwise the position after the search would not
    // show that find did the scrolling.
    ASSERT_EQ(text()->verticalScrollBar()->value(), 0);
    ASSERT_EQ(view.find("needle"), 1);
    EXPECT_GT(text()->verticalScrollBar()->value(), 0);
    // The cursor keeps its place in the document when the view scrolls, so the same one serves for
    // the check after scrollToMatch.
    QTextCursor match = text()->extraSelections().at(0).cursor;
    EXPECT_TRUE(text()->viewport()->rect().contains(text()->cursorRect(match)));

    text()->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(view.scrollToMatch(0));
    EXPECT_TRUE(text()->viewport()->rect().contains(text()->cursorRect(match)));
    // With one match, 0 is the sole valid index; those on either side are turned down.
    EXPECT_FALSE(view.scrollToMatch(1));
    EXPECT_FALSE(view.scrollToMatch(-1));
}

TEST_F(WebViewTest, SelectedTextIsPlainText) {
    folder.write("data/1.htm",
                 html(QStringLiteral("<p>Сайн <b>байна</b> гү</p><p>үгэ</p>").toUtf8(),
                      "<meta charset=utf-8>"));
    EXPECT_EQ(view.selectedText(), "");
    view.navigate("./data/1.htm");
    EXPECT_EQ(view.selectedText(), "");

    // An index into the page text is used as a document position, which works here because both
    // count the same characters. Adding 2 aims the double click at the middle of the five-letter
    // word.
    const int word = static_cast<int>(view.pageText().indexOf(QStringLiteral("байна")));
    QTest::mouseDClick(text()->viewport(), Qt::LeftButton, {}, pointAt(word + 2));
    EXPECT_EQ(view.selectedText(), QStringLiteral("байна"));

    QTextCursor across(text()->document());
    across.setPosition(word);
    across.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    text()->setTextCursor(across);
    // Qt separates paragraphs in a selection with U+2029; the view has to hand out a newline
    // instead, and without the bold markup.
    EXPECT_EQ(view.selectedText(), QStringLiteral("байна гү\nүгэ"));
}

TEST_F(WebViewTest, PrintsToAPdfFile) {
    folder.write("images/pic.bmp", bmp(Qt::red));
    folder.write("data/1.htm", html("<p>" + kBuryatCp1251 + "</p><img src=\"../images/pic.bmp\">"));
    view.navigate("./data/1.htm");
    const QString pdf = folder.path() + "/out.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The name must be given before printing, as it goes into the file while that is written.
    view.setDocumentName("Title");
    EXPECT_TRUE(view.printTo(&printer));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The end marker shows that the file was complete when printTo returned.
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // The PDF's title is the name the screen gave the page (UTF-16 in the file).
    EXPECT_TRUE(bytes.contains(QByteArray("\0T\0i\0t\0l\0e", 10))) << "no document name";
    EXPECT_FALSE(view.printTo(nullptr));
}

TEST_F(WebViewTest, PrintAsksFirstAndACancelPrintsNothing) {
    folder.write("data/1.htm", html("<p>page</p>"));
    view.navigate("./data/1.htm");
    bool asked = false;
    // print blocks in the dialog's own event loop. The timer is set beforehand and fires inside
    // that loop, where it notes the kind of dialog and rejects it; without this the test would
    // hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            asked = dialog->inherits("QPrintDialog");
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
    EXPECT_FALSE(view.print());
    EXPECT_TRUE(asked);
}

TEST_F(WebViewTest, ShowsOnlyTheOwnersContextMenu) {
    folder.write("data/1.htm", html("<p>text</p>"));
    view.navigate("./data/1.htm");
    // The menus a right click brings up. A menu run modally (as QTextEdit runs
    // its own) is caught and closed from inside its loop.
    const auto rightClick = [&](QWidget* widget) {
        QList<QMenu*> seen;
        QTimer catcher;
        catcher.setSingleShot(true);
        // Runs when the event below has started a loop of its own. Closing the menu ends that loop
        // and lets sendEvent return.
        QObject::connect(&catcher, &QTimer::timeout, [&] {
            for (QMenu* menu : visibleMenus()) {
                seen.append(menu);
                menu->close();
            }
        });
        catcher.start(0);
        const QPoint inside(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &event);
        // A menu that was only popped up does not block, so the timer has not fired yet. It is
        // stopped to keep such a menu open, and the loop below collects it.
        catcher.stop();
        for (QMenu* menu : visibleMenus()) {
            if (!seen.contains(menu)) seen.append(menu);
        }
        return seen;
    };
    // Without a menu from the owner nothing may appear, not even the standard editing menu of the
    // text widget.
    EXPECT_TRUE(rightClick(text()->viewport()).isEmpty());

    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Хубилуулха"));
    view.setContextMenu(menu.get());
    // The text area, the scroll bar and the view itself each receive their own context menu event,
    // and all three must lead to the owner's menu.
    for (QWidget* widget :
         {static_cast<QWidget*>(text()->viewport()),
          static_cast<QWidget*>(text()->verticalScrollBar()), static_cast<QWidget*>(&view)}) {
        // The menu is left open on purpose for the second click; it is hidden at the end of the
        // pass.
        EXPECT_EQ(rightClick(widget), QList<QMenu*>{menu.get()});
        // A second click while the menu is open does not open it again.
        QSignalSpy shown(menu.get(), &QMenu::aboutToShow);
        EXPECT_EQ(rightClick(widget), QList<QMenu*>{menu.get()});
        EXPECT_EQ(shown.size(), 0);
        menu->hide();
    }
    // The test owns the menu and deletes it while the view still has it set. A right click must
    // then show nothing and not touch the deleted menu.
    menu.reset();
    EXPECT_TRUE(rightClick(text()->viewport()).isEmpty());
}
