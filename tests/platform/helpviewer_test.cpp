/*
 * Compiles a small help project with chmcmd and checks the help reader and viewer against the
 * result. The first tests feed addresses, page bytes and sitemaps straight to the parsing
 * functions. The next group reads the compiled file through ChmFile, and the last drives
 * HelpViewer by addresses, mouse clicks and history. Compiling is done once for each kind of help
 * file and shared, and tests that need the result are skipped when it isn't there. The viewer
 * finds its file through the current ContentPaths, so a test sets that before it asks for a page.
 */
#include "platform/helpviewer.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <QListWidget>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// In standard windows-1251 these bytes are ї, ћ and є. A page that declares that charset must
// therefore be read with the course's own table for the Buryat letters to appear.
const QByteArray kBuryatCp1251("\xBF\x9E\xBA");  // ү һ ө in the course code page
const QString kBuryat = QStringLiteral("үһө");
const QColor kDotColour(0, 128, 255);

// Encodes a 4 by 3 picture of one colour in memory. The same colour gives the same bytes again, so
// a test can call this once more to get the expected content.
QByteArray png(const QColor& colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The project names neither a contents nor an index file; compileHelp adds those two lines when
// they are wanted. The default topic and the title are read back by the tests.
const char kProject[] =
    "[OPTIONS]\n"
    "Compatibility=1.1 or later\n"
    "Compiled file=help.chm\n"
    "Default topic=index.html\n"
    "Display compile progress=No\n"
    "Language=0x419 Russian\n"
    "Title=Tavolin help\n"
    "\n"
    "[FILES]\n"
    "index.html\n"
    "guide/ps.html\n"
    "guide/utf.html\n"
    "guide/dict.html\n"
    "style/help.css\n"
    "pics/dot.png\n";

// Two topics stand at the outer level and two below Start. The first object is no topic and must
// be skipped, one page is spelled with a backslash, and one title holds an entity.
const char kContents[] =
    "<HTML><HEAD></HEAD><BODY>\n"
    "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\"></OBJECT>\n"
    "<UL>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Start\">"
    "<param name=\"Local\" value=\"index.html\"></OBJECT>\n"
    "<UL>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Section chooser\">"
    "<param name=\"Local\" value=\"guide/ps.html\"></OBJECT>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Dictations &amp; tests\">"
    "<param name=\"Local\" value=\"guide\\dict.html\"></OBJECT>\n"
    "</UL>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Letters\">"
    "<param name=\"Local\" value=\"guide/utf.html\"></OBJECT>\n"
    "</UL>\n"
    "</BODY></HTML>\n";

// The first keyword has two title and page pairs after its own name. The reader keeps the first
// page only, so it leads to guide/dict.html.
const char kKeywords[] =
    "<HTML><HEAD></HEAD><BODY>\n"
    "<UL>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"dictation\">"
    "<param name=\"Name\" value=\"Dictations\"><param name=\"Local\" value=\"guide/dict.html\">"
    "<param name=\"Name\" value=\"Start\"><param name=\"Local\" value=\"index.html\"></OBJECT>\n"
    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"letters\">"
    "<param name=\"Local\" value=\"guide/utf.html\"></OBJECT>\n"
    "</UL>\n"
    "</BODY></HTML>\n";

// The tests click these links by their exact text and look up the red words by theirs, so a change
// of wording here must be made there too.
const char kIndex[] =
    "<html><head><title>Start</title>"
    "<link rel=\"stylesheet\" href=\"style/help.css\"></head><body>"
    "<h1>Start page</h1>"
    "<p><a href=\"guide/ps.html\">Section chooser</a></p>"
    "<p><a href=\"http://example.com/\">Outside</a></p>"
    "<p><span class=\"red\">Red words</span></p>"
    "<p><img src=\"pics/dot.png\"></p>"
    "</body></html>";

// A function and not a constant, because the page is put together around raw code page bytes. It
// lies in guide/, so its links and its picture climb one folder to reach the rest.
QByteArray psPage() {
    return "<html><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
           "<title>Sections</title></head><body>"
           "<p>" +
           kBuryatCp1251 +
           "</p>"
           "<p><a href=\"../index.html\">Home</a> <a href=\"dict.html\">Dictations</a></p>"
           "<p><img src=\"../pics/dot.png\"></p>"
           "</body></html>";
}

QByteArray utfPage() {
    return "<html><head><meta charset=\"utf-8\"><title>Letters</title></head><body><p>" +
           kBuryat.toUtf8() + "</p></body></html>";
}

// This page has no links, so a test that wants to click on from here must go back first.
const char kDictPage[] =
    "<html><head><title>Dictations</title></head><body>"
    "<p>Dictation help</p></body></html>";

// The words get their colour from this sheet alone, so seeing red proves that the linked sheet was
// loaded.
const char kStyle[] = ".red { color: #ff0000 }\n";

// Compiles the sample help file once; empty with a reason when it cannot be.
struct CompiledHelp {
    // The finished help file, or empty when problem is set.
    QByteArray bytes;
    // The reason shown when a test is skipped; empty when the compiling succeeded.
    QString problem;
};

// With a table of contents and an index, or with neither.
CompiledHelp compileHelp(bool sitemaps) {
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    // A missing compiler is reported as a problem and not as a failure, so the rest of the tests
    // still run on such a machine.
    if (compiler.isEmpty()) return {{}, QStringLiteral("chmcmd (fp-utils) is not installed")};
    testutil::TempFolder source;
    QByteArray project(kProject);
    if (sitemaps) {
        // The two lines go right behind the section's heading, because they count only inside
        // [OPTIONS]. Without sitemaps the project stays as it is and the help file gets neither a
        // contents list nor an index.
        project.replace("[OPTIONS]\n", "[OPTIONS]\nContents file=toc.hhc\nIndex file=kw.hhk\n");
        source.write("toc.hhc", kContents);
        source.write("kw.hhk", kKeywords);
    }
    source.write("help.hhp", project);
    source.write("index.html", kIndex);
    source.write("guide/ps.html", psPage());
    source.write("guide/utf.html", utfPage());
    source.write("guide/dict.html", kDictPage);
    source.write("style/help.css", kStyle);
    source.write("pics/dot.png", png(kDotColour));
    QProcess process;
    // The project names its sources and its output relative to its own folder, so the compiler has
    // to run there.
    process.setWorkingDirectory(source.path());
    process.start(compiler, {QStringLiteral("help.hhp")});
    // waitForFinished also returns false when the process never started or needed longer than 60
    // seconds. The exit code counts only after it has returned true.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {{}, QStringLiteral("chmcmd failed: ") + process.readAllStandardError()};
    }
    QFile chm(source.path() + QStringLiteral("/help.chm"));
    if (!chm.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("chmcmd wrote no help.chm")};
    // The bytes are read out before source goes out of scope and takes the folder with it.
    return {chm.readAll(), {}};
}

const CompiledHelp& compiledHelp() {
    // A local static is filled at the first call and kept for the whole run. A failed attempt is
    // kept as well, so the compiler isn't started again for each test.
    static const CompiledHelp help = compileHelp(true);
    return help;
}

const CompiledHelp& compiledPlainHelp() {
    // Cached apart from the full help file, since the two are built from different projects.
    static const CompiledHelp help = compileHelp(false);
    return help;
}

// Drops the depth, so that a whole list can be compared in one step; tests that care about depth
// check it separately.
std::vector<std::pair<QString, QString>> topicsOf(const std::vector<HelpTopic>& topics) {
    std::vector<std::pair<QString, QString>> result;
    for (const HelpTopic& topic : topics)
        result.emplace_back(topic.title, topic.page);
    return result;
}

}  // namespace

// ---------------------------------------------------------------- addresses and text

TEST(HelpAddressTest, SplitsFileAndPage) {
    struct Case {
        QString address;
        QString file;
        QString page;
        QString fragment;
        bool valid;
    };
    // Spaces around the address go, backslashes become slashes, a missing first slash is added and
    // a single dot is dropped. A .. step is refused even where it would stay inside the file, as
    // in /guide/../index.html, while ..notes.html is only a name that begins with dots.
    const Case cases[] = {
        {"./help.chm::/index.html", "./help.chm", "/index.html", "", true},
        {"./help.chm::/guide/ps.html", "./help.chm", "/guide/ps.html", "", true},
        {"./help.chm::guide/ps.html", "./help.chm", "/guide/ps.html", "", true},
        {".\\help.chm::\\guide\\ps.html", ".\\help.chm", "/guide/ps.html", "", true},
        {"./help.chm::/guide/./ps.html#top", "./help.chm", "/guide/ps.html", "top", true},
        {"  ./help.chm::/index.html  ", "./help.chm", "/index.html", "", true},
        {"./help.chm", "./help.chm", "", "", true},
        {"./help.chm::", "./help.chm", "", "", true},
        {"./help.chm::/", "./help.chm", "", "", true},
        {"./help.chm::/guide/..notes.html", "./help.chm", "/guide/..notes.html", "", true},
        {"./help.chm::/guide/../index.html", "./help.chm", {}, "", false},
        {"./help.chm::/../../etc/passwd", "./help.chm", {}, "", false},
        {"./help.chm::..\\secret.html", "./help.chm", {}, "", false},
        {"::/index.html", "", {}, "", false},
        {"", "", {}, "", false},
    };
    for (const Case& c : cases) {
        const HelpAddress parsed = parseHelpAddress(c.address);
        EXPECT_EQ(parsed.valid(), c.valid) << c.address.toStdString();
        // The file part is filled in for refused addresses too; page and fragment are compared
        // only for valid ones.
        EXPECT_EQ(parsed.file, c.file) << c.address.toStdString();
        if (c.valid) {
            EXPECT_EQ(parsed.page, c.page) << c.address.toStdString();
            EXPECT_EQ(parsed.fragment, c.fragment) << c.address.toStdString();
        } else {
            // A refused address must say why.
            EXPECT_FALSE(parsed.problem.isEmpty()) << c.address.toStdString();
        }
    }
}

TEST(HelpPageTextTest, DecodesByDeclaredCharsetOrByContent) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Without a declaration the content decides. The three code page bytes begin with BF, which
    // can't start a UTF-8 character, so they are taken as the course code page.
    const Case cases[] = {
        {"cp1251 declared",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">" +
             kBuryatCp1251},
        {"cp1251 short name", "<meta charset=cp1251>" + kBuryatCp1251},
        {"utf-8 declared", "<meta charset=\"utf-8\">" + kBuryat.toUtf8()},
        {"undeclared utf-8", "<p>" + kBuryat.toUtf8()},
        {"undeclared cp1251", "<p>" + kBuryatCp1251},
        {"utf-8 byte order mark", "\xEF\xBB\xBF<p>" + kBuryat.toUtf8()},
    };
    for (const Case& c : cases) {
        // The decoded text keeps its markup, so only its end is compared.
        EXPECT_TRUE(decodeHelpPage(c.bytes).endsWith(kBuryat))
            << c.name << ": " << decodeHelpPage(c.bytes).toStdString();
    }
}

TEST(HelpContentsTest, ReadsTitlesPagesAndDepth) {
    const std::vector<HelpTopic> topics = parseHelpContents(QString::fromLatin1(kContents));
    ASSERT_EQ(topics.size(), 4u);
    const std::vector<std::pair<QString, QString>> expected = {
        {"Start", "/index.html"},
        {"Section chooser", "/guide/ps.html"},
        {"Dictations & tests", "/guide/dict.html"},
        {"Letters", "/guide/utf.html"},
    };
    EXPECT_EQ(topicsOf(topics), expected);
    // The depth is the number of lists around a topic less one: Start stands in the outer list and
    // gets 0, Section chooser in the list below it and gets 1.
    EXPECT_EQ(topics[0].depth, 0);
    EXPECT_EQ(topics[1].depth, 1);
    EXPECT_EQ(topics[2].depth, 1);
    EXPECT_EQ(topics[3].depth, 0);
}

TEST(HelpContentsTest, KeepsHeadingsAndAnchorsAndSkipsOtherObjects) {
    // The attributes come in single quotes, in double quotes and without any. The first topic has
    // no page at all, and the last object is of another type.
    const QString sitemap = QStringLiteral(
        "<ul><li><object type='text/sitemap'><param name='Name' value='Guide'></object>"
        "<ul><li><object type=text/sitemap><param name=Name value=\"Part two\">"
        "<param name=Local value=\"help.chm::/guide/ps.html#two\"></object></ul>"
        "<li><object type='text/sitemap'><param name='Name' value='&#1199;&#x4BB; "
        "&lt;&#128512;&gt;'>"
        "<param name='Local' value='guide/utf.html'></object>"
        "<li><object type=\"application/x-oleobject\"><param name=\"Name\" value=\"Other\">"
        "</object></ul>");
    const std::vector<HelpTopic> topics = parseHelpContents(sitemap);
    // Four objects go in and three topics come out.
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].title, "Guide");
    // A heading without a page stays in the list with an empty page, so the topics below it keep
    // their place.
    EXPECT_EQ(topics[0].page, "");
    // The help file's name in front is removed, and the anchor stays part of the page.
    EXPECT_EQ(topics[1].page, "/guide/ps.html#two");
    EXPECT_EQ(topics[1].depth, 1);
    // 1199 and hexadecimal 4BB are ү and һ. 128512 lies above 65535, so it needs two QChars, and a
    // decoder that cut it to one would fail here.
    EXPECT_EQ(topics[2].title, QStringLiteral("үһ <😀>"));
    EXPECT_EQ(topics[2].depth, 0);
}

// ---------------------------------------------------------------- help file

class ChmFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!compiledHelp().problem.isEmpty()) {
            // A skip in SetUp also keeps the test body from running, so chm is not used unopened.
            GTEST_SKIP() << compiledHelp().problem.toStdString();
        }
        file = folder.write("help.chm", compiledHelp().bytes);
        ASSERT_TRUE(chm.open(file)) << chm.errorString().toStdString();
    }

    testutil::TempFolder folder;
    QString file;
    ChmFile chm;
};

TEST_F(ChmFileTest, ReadsPagesWhateverTheLetterCase) {
    const auto index = chm.read("/index.html");
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, QByteArray(kIndex));
    // Capitals, a missing first slash and backslashes all lead to the same object.
    for (const QString& spelling :
         {QStringLiteral("/guide/ps.html"), QStringLiteral("/GUIDE/PS.HTML"),
          QStringLiteral("guide/Ps.Html"), QStringLiteral("\\Guide\\ps.html")}) {
        const auto page = chm.read(spelling);
        ASSERT_TRUE(page) << spelling.toStdString();
        EXPECT_EQ(*page, psPage()) << spelling.toStdString();
    }
    // find answers with the spelling stored in the file, not with the one asked for.
    EXPECT_EQ(chm.find("/GUIDE/PS.HTML"), "/guide/ps.html");
    EXPECT_EQ(*chm.read("/pics/DOT.png"), png(kDotColour));
}

TEST_F(ChmFileTest, HasNoObjectsItDoesNotHold) {
    EXPECT_FALSE(chm.read("/guide/none.html"));
    // A folder is no object, with or without its closing slash.
    EXPECT_FALSE(chm.read("/guide/"));
    EXPECT_FALSE(chm.read("/guide"));
    EXPECT_FALSE(chm.read(""));
}

TEST_F(ChmFileTest, ListsItsPages) {
    QStringList pages = chm.pages();
    // Sorted so that the order inside the file doesn't matter. The style sheet and the picture are
    // in the file too but don't count as pages.
    pages.sort();
    EXPECT_EQ(pages, QStringList(
                         {"/guide/dict.html", "/guide/ps.html", "/guide/utf.html", "/index.html"}));
}

TEST_F(ChmFileTest, ReadsContentsTitleAndDefaultTopic) {
    const std::vector<HelpTopic> topics = chm.contents();
    ASSERT_EQ(topics.size(), 4u);
    EXPECT_EQ(topics[1].title, "Section chooser");
    EXPECT_EQ(topics[1].page, "/guide/ps.html");
    EXPECT_EQ(topics[1].depth, 1);
    EXPECT_EQ(topics[3].depth, 0);
    // The project says index.html; the reader adds the slash that page names begin with.
    EXPECT_EQ(chm.defaultTopic(), "/index.html");
    EXPECT_EQ(chm.title(), "Tavolin help");
}

TEST_F(ChmFileTest, ReadsTheIndexWithTheFirstPageOfEachKeyword) {
    // topicsOf leaves the keyword and its page, which is what this test compares.
    const auto keywords = topicsOf(chm.index());
    const decltype(keywords) expected{{"dictation", "/guide/dict.html"},
                                      {"letters", "/guide/utf.html"}};
    EXPECT_EQ(keywords, expected);
}

TEST_F(ChmFileTest, OpenFailsWithAReason) {
    ChmFile other;
    const QString missing = folder.path() + "/none.chm";
    EXPECT_FALSE(other.open(missing));
    EXPECT_TRUE(other.errorString().contains(missing)) << other.errorString().toStdString();
    // After a failed open the object can still be asked and answers with nothing.
    EXPECT_FALSE(other.read("/index.html"));

    // This file exists but isn't a help file. The reason must name it, just as it names a missing
    // one.
    const QString text = folder.write("notes.chm", "just some text, not a help file");
    EXPECT_FALSE(other.open(text));
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(other.errorString().contains(text)) << other.errorString().toStdString();
    EXPECT_TRUE(other.pages().isEmpty());
}

// ---------------------------------------------------------------- viewer

class HelpViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!compiledHelp().problem.isEmpty()) {
            GTEST_SKIP() << compiledHelp().problem.toStdString();
        }
        // Spelled otherwise than the course spells it: found all the same.
        program.write("HELP.CHM", compiledHelp().bytes);
        // Set after the file is written and before a page is asked for. The setting outlives this
        // test, so other tests set their own folder.
        ContentPaths::setCurrent(program.path());
        // Clicks need a shown window with a real layout, and the fixed size keeps the links within
        // the visible part.
        viewer.resize(700, 500);
        viewer.show();
    }

    // Found by its object name, because the test wants the inner page view and not the viewer
    // around it.
    QTextBrowser* page() { return viewer.findChild<QTextBrowser*>("helpPage"); }

    // Goes through the text blocks and the pieces of equal format within them, looking for a piece
    // that is a link and has exactly this text. If there is none the test is marked as failed and
    // 0 is returned, so the caller goes on with a harmless position.
    int linkPosition(const QString& label) {
        const QTextDocument* doc = viewer.document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isAnchor() && fragment.text() == label) {
                    // One character past the start, so that the cursor stands within the link and
                    // not on its edge.
                    return fragment.position() + 1;
                }
            }
        }
        ADD_FAILURE() << "no link " << label.toStdString();
        return 0;
    }

    void clickLink(const QString& label) {
        QTextCursor cursor(page()->document());
        cursor.setPosition(linkPosition(label));
        // cursorRect is measured in the viewport, so the click has to go there and not to the
        // browser widget.
        QTest::mouseClick(page()->viewport(), Qt::LeftButton, {},
                          page()->cursorRect(cursor).center());
    }

    // The picture the page shows, as the page view loads it.
    QImage firstPicture() {
        const QTextDocument* doc = viewer.document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat()) continue;
                const QUrl name(format.toImageFormat().name());
                // The name is the src text of the picture. A resource that holds no image turns
                // into a null QImage, which the callers check for.
                return doc->resource(QTextDocument::ImageResource, name).value<QImage>();
            }
        }
        ADD_FAILURE() << "no picture in " << viewer.currentPage().toStdString();
        return {};
    }

    // Gives the colour of the first piece that contains the words. If they aren't found the colour
    // is invalid and equals no real one, so the caller's comparison fails.
    QColor colourOf(const QString& words) {
        const QTextDocument* doc = viewer.document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().text().contains(words)) {
                    return it.fragment().charFormat().foreground().color();
                }
            }
        }
        return {};
    }

    testutil::TempFolder program;
    HelpViewer viewer;
};

TEST_F(HelpViewerTest, ShowsThePageTheAddressNames) {
    QString error;
    ASSERT_TRUE(viewer.showPage("./help.chm::/guide/ps.html", &error)) << error.toStdString();
    EXPECT_EQ(viewer.currentPage(), "/guide/ps.html");
    // The address says help.chm, but the viewer reports the file under its spelling on disk.
    EXPECT_EQ(viewer.currentFile(), program.path() + "/HELP.CHM");
    EXPECT_TRUE(viewer.pageText().contains(kBuryat)) << viewer.pageText().toStdString();
    EXPECT_TRUE(viewer.message().isEmpty());
    // The window title joins the viewer's own name with the title of the page.
    EXPECT_EQ(viewer.windowTitle(), "Лаблаха — Sections");
    EXPECT_TRUE(viewer.isWindow());

    ASSERT_TRUE(viewer.showPage("./help.chm::/Guide/UTF.html"));
    // The current page takes the spelling stored in the help file, whatever the address used.
    EXPECT_EQ(viewer.currentPage(), "/guide/utf.html");
    EXPECT_TRUE(viewer.pageText().contains(kBuryat)) << viewer.pageText().toStdString();
}

TEST_F(HelpViewerTest, AnAddressWithoutPageShowsTheDefaultTopic) {
    ASSERT_TRUE(viewer.showPage(".\\help.chm"));
    EXPECT_EQ(viewer.currentPage(), "/index.html");
    EXPECT_TRUE(viewer.pageText().contains("Start page"));
}

TEST_F(HelpViewerTest, GoesBackAndForwardAcrossPages) {
    auto* backButton = viewer.findChild<QToolButton*>("helpBack");
    auto* forwardButton = viewer.findChild<QToolButton*>("helpForward");
    ASSERT_TRUE(backButton && forwardButton);
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    // The first page has nothing before it, so opening it must not leave an empty step to go back
    // to.
    EXPECT_FALSE(viewer.canGoBack());
    EXPECT_FALSE(backButton->isEnabled());
    ASSERT_TRUE(viewer.showPage("./help.chm::/guide/ps.html"));
    EXPECT_TRUE(backButton->isEnabled());

    QTest::mouseClick(backButton, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), "/index.html");
    EXPECT_TRUE(viewer.pageText().contains("Start page"));
    EXPECT_TRUE(viewer.canGoForward());
    EXPECT_TRUE(forwardButton->isEnabled());
    // Index is the oldest page, so back refuses and reports it with false.
    EXPECT_FALSE(viewer.back());

    QTest::mouseClick(forwardButton, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), "/guide/ps.html");
    EXPECT_TRUE(viewer.pageText().contains(kBuryat));
    EXPECT_FALSE(viewer.forward());

    // A new page after going back drops the pages ahead.
    ASSERT_TRUE(viewer.back());
    // The history was index, ps with index current. Dict takes the place of ps, so nothing lies
    // ahead and one step back is index again.
    ASSERT_TRUE(viewer.showPage("./help.chm::/guide/dict.html"));
    EXPECT_FALSE(viewer.canGoForward());
    ASSERT_TRUE(viewer.back());
    EXPECT_EQ(viewer.currentPage(), "/index.html");
}

TEST_F(HelpViewerTest, LinksStayInsideTheHelpFile) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    clickLink("Section chooser");
    EXPECT_EQ(viewer.currentPage(), "/guide/ps.html");
    EXPECT_TRUE(viewer.pageText().contains(kBuryat));

    clickLink("Dictations");  // relative to the page's own folder
    EXPECT_EQ(viewer.currentPage(), "/guide/dict.html");
    // The Home link is on the ps page, so the test returns there before clicking it.
    ASSERT_TRUE(viewer.back());
    clickLink("Home");  // "../index.html"
    EXPECT_EQ(viewer.currentPage(), "/index.html");
    EXPECT_EQ(viewer.currentFile(), program.path() + "/HELP.CHM");
    // The Home click dropped dict from the history and added index after ps, so one step back is
    // ps.
    ASSERT_TRUE(viewer.back());
    EXPECT_EQ(viewer.currentPage(), "/guide/ps.html");
}

TEST_F(HelpViewerTest, OutsideLinksAreNotFollowed) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    clickLink("Outside");
    EXPECT_EQ(viewer.currentPage(), "/index.html");
    EXPECT_TRUE(viewer.pageText().contains("Start page"));
    // A refused link leaves no trace in the history either.
    EXPECT_FALSE(viewer.canGoBack());
    // The last link has no scheme; it is refused because it climbs above the top of the help file.
    for (const char* link :
         {"http://example.com/", "mailto:a@b.c", "file:///etc/passwd", "../../../etc/passwd"}) {
        EXPECT_FALSE(viewer.openLink(QUrl(QString::fromLatin1(link)))) << link;
        EXPECT_EQ(viewer.currentPage(), "/index.html") << link;
    }
    // A link with the ms-its scheme carries a full help address, file name included, and is
    // followed like a link inside the file.
    EXPECT_TRUE(viewer.openLink(QUrl("ms-its:help.chm::/guide/utf.html")));
    EXPECT_EQ(viewer.currentPage(), "/guide/utf.html");
}

TEST_F(HelpViewerTest, PicturesAndStyleSheetsComeFromInsideTheHelpFile) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    QImage picture = firstPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(4, 3));
    // PNG keeps colours exactly, so the pixel can be compared without a tolerance.
    EXPECT_EQ(picture.pixelColor(1, 1), kDotColour);
    EXPECT_EQ(colourOf("Red words"), QColor(255, 0, 0));

    // The same picture is now named from inside guide/, so it is found only if names are resolved
    // against the page that shows them.
    ASSERT_TRUE(viewer.showPage("./help.chm::/guide/ps.html"));  // "../pics/dot.png"
    picture = firstPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(0, 0), kDotColour);

    // Resolved against guide/ps.html, which is still the current page; the capitals in the folder
    // name don't matter.
    const QVariant sheet =
        viewer.loadResource(QTextDocument::StyleSheetResource, QUrl("../STYLE/help.css"));
    EXPECT_EQ(sheet.toString(), QString::fromLatin1(kStyle));
    // A missing picture gives a null image.
    EXPECT_TRUE(viewer.loadResource(QTextDocument::ImageResource, QUrl("../pics/none.png"))
                    .value<QImage>()
                    .isNull());
}

TEST_F(HelpViewerTest, AMissingPageShowsAMessage) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    QString error;
    EXPECT_FALSE(viewer.showPage("./help.chm::/guide/x.html", &error));
    EXPECT_FALSE(error.isEmpty());
    // The message names the page without its leading slash, and the next line checks that the
    // pupil sees it in the page view too.
    EXPECT_EQ(viewer.message(), "Лаблаха олдоогүй: guide/x.html");
    EXPECT_TRUE(viewer.pageText().contains("Лаблаха олдоогүй: guide/x.html"));
    // While a message is shown there is no current page, and the window title falls back to the
    // viewer's name alone.
    EXPECT_TRUE(viewer.currentPage().isEmpty());
    EXPECT_EQ(viewer.windowTitle(), "Лаблаха");
    // Back leads from the message to the last page that was shown and clears the message.
    ASSERT_TRUE(viewer.back());
    EXPECT_EQ(viewer.currentPage(), "/index.html");
    EXPECT_TRUE(viewer.message().isEmpty());
}

TEST_F(HelpViewerTest, AMissingHelpFileShowsAMessage) {
    testutil::TempFolder empty;
    // Replaces the folder that SetUp made current, so the viewer looks where there is no help
    // file.
    ContentPaths::setCurrent(empty.path());
    QString error;
    EXPECT_FALSE(viewer.showPage("./help.chm::/guide/ps.html", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(viewer.message(), "Лаблаха олдоогүй: help.chm");
    EXPECT_TRUE(viewer.pageText().contains("Лаблаха олдоогүй: help.chm"));

    // A file that exists but can't be read as help gives the pupil the same message as a missing
    // one.
    empty.write("help.chm", "not a compiled help file");
    EXPECT_FALSE(viewer.showPage("./help.chm::/index.html", &error));
    EXPECT_EQ(viewer.message(), "Лаблаха олдоогүй: help.chm");
    EXPECT_TRUE(viewer.contents().empty());
}

TEST_F(HelpViewerTest, RefusesPagesThatClimbOutOfTheirFolder) {
    // The first address would end at an existing page, yet it is refused like the two that leave
    // the file.
    for (const char* address : {"./help.chm::/guide/../index.html", "./help.chm::/../help.chm",
                                "./help.chm::..\\..\\etc\\passwd"}) {
        QString error;
        EXPECT_FALSE(viewer.showPage(QString::fromLatin1(address), &error)) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
        EXPECT_TRUE(viewer.message().startsWith("Лаблаха олдоогүй: ")) << address;
        EXPECT_TRUE(viewer.currentPage().isEmpty()) << address;
    }
}

TEST_F(HelpViewerTest, ContentsListTheTopicsAndOpenThem) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    ASSERT_EQ(viewer.contents().size(), 4u);
    auto* tree = viewer.findChild<QTreeWidget*>("helpTree");
    ASSERT_TRUE(tree);
    // Four topics make two top-level items: Start, which holds two more, and Letters.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* start = tree->topLevelItem(0);
    EXPECT_EQ(start->text(0), "Start");
    ASSERT_EQ(start->childCount(), 2);
    // The tree marks the topic of the page on show, although the page was opened by its address
    // and not by a click.
    EXPECT_EQ(tree->currentItem(), start);

    QTreeWidgetItem* dict = start->child(1);
    EXPECT_EQ(dict->text(0), "Dictations & tests");
    // visualItemRect is measured in the tree's viewport, so the click goes there.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dict).center());
    EXPECT_EQ(viewer.currentPage(), "/guide/dict.html");
    EXPECT_EQ(tree->currentItem(), dict);
    // A page opened from the tree enters the history like one opened from a link.
    ASSERT_TRUE(viewer.back());
    EXPECT_EQ(viewer.currentPage(), "/index.html");
}

TEST_F(HelpViewerTest, TheIndexListsKeywordsAndOpensTheirPages) {
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    QTabWidget* pane = viewer.sidePane();
    EXPECT_TRUE(pane->isVisible());
    // Tab 0 holds the contents and tab 1 the index; each can be hidden on its own.
    EXPECT_TRUE(pane->isTabVisible(0));
    ASSERT_TRUE(pane->isTabVisible(1));
    // The index must be the tab in front before its list can be clicked.
    pane->setCurrentIndex(1);
    auto* list = viewer.findChild<QListWidget*>("helpIndex");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "letters");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(viewer.currentPage(), "/guide/utf.html");
}

TEST(HelpViewerPlainTest, AHelpFileWithoutContentsOrIndexHidesThePane) {
    if (!compiledPlainHelp().problem.isEmpty())
        GTEST_SKIP() << compiledPlainHelp().problem.toStdString();
    testutil::TempFolder program;
    program.write("help.chm", compiledPlainHelp().bytes);
    // A second folder holds the full help file under the same name, so one address can lead to
    // either file.
    testutil::TempFolder full;
    full.write("help.chm", compiledHelp().bytes);
    HelpViewer viewer;
    viewer.resize(700, 500);
    viewer.show();
    auto* button = viewer.findChild<QToolButton*>("helpContents");
    ASSERT_TRUE(button);
    ContentPaths::setCurrent(program.path());
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    EXPECT_TRUE(viewer.contents().empty());
    EXPECT_FALSE(viewer.sidePane()->isVisible());
    EXPECT_FALSE(button->isVisible());
    // Lets the pending layout run; until then the page view could still have the width it had
    // beside the pane.
    QCoreApplication::processEvents();
    auto* page = viewer.findChild<QTextBrowser*>("helpPage");
    // The window is 700 wide, so more than 600 for the page means that the hidden pane takes up no
    // room.
    EXPECT_GT(page->width(), 600);

    // Another help file with contents brings the pane back.
    ContentPaths::setCurrent(full.path());
    // The address is the same as before. Only the current folder has changed, so the viewer has to
    // look the file up again instead of staying with the open one.
    ASSERT_TRUE(viewer.showPage("./help.chm::/index.html"));
    EXPECT_TRUE(viewer.sidePane()->isVisible());
    EXPECT_TRUE(button->isVisible());
}

TEST(HelpViewerWindowTest, OneWindowServesTheRun) {
    if (!compiledHelp().problem.isEmpty()) GTEST_SKIP() << compiledHelp().problem.toStdString();
    testutil::TempFolder program;
    program.write("help.chm", compiledHelp().bytes);
    ContentPaths::setCurrent(program.path());
    // Held by a pointer so that the test can destroy the owner while it is still running.
    auto owner = std::make_unique<QWidget>();
    owner->show();

    HelpViewer::showHelp("./help.chm::/guide/ps.html", owner.get());
    // A QPointer turns null when its object is deleted, which lets the test see below that the
    // window is gone.
    QPointer<HelpViewer> first = HelpViewer::instance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->currentPage(), "/guide/ps.html");

    HelpViewer::showHelp("./help.chm::/guide/x.html", owner.get());
    // A request that fails still uses the window that is there, and shows its message in it.
    EXPECT_EQ(HelpViewer::instance(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->message(), "Лаблаха олдоогүй: guide/x.html");

    // The window goes with its owner; the next request makes a new one.
    owner.reset();
    EXPECT_FALSE(first);
    // instance() must not keep pointing to the deleted window, or the next request would use it.
    EXPECT_EQ(HelpViewer::instance(), nullptr);
    HelpViewer::showHelp("./help.chm::/index.html");
    ASSERT_TRUE(HelpViewer::instance());
    EXPECT_TRUE(HelpViewer::instance()->isVisible());
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "/index.html");
    // This window was asked for without an owner, so the test deletes it itself.
    delete HelpViewer::instance();
}
