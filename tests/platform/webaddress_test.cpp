/*
 * Checks how an address typed, linked or stored in a page becomes a kind, a file on disk and a
 * URL. The fixture lays out a small course whose folder and file names mix upper and lower case,
 * makes it the current content folder, and the tests then ask for those files in other spellings.
 * Expected paths are the ones the folder helper returned on writing, so a match also proves that
 * the result carries the spelling on disk. Later tests add a base page for relative links, and a
 * second root where the program keeps pages it wrote itself.
 */
#include "platform/webaddress.h"

#include <gtest/gtest.h>

#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "support/testfiles.h"

using namespace tavolin;
using Kind = WebAddress::Kind;

class WebAddressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The case of these names matters: the tests ask for "data/theory" and "1.htm", so on a
        // case-sensitive file system a plain path lookup would miss them.
        theory = folder.write("Data/Theory/1_1.htm", "<p>x</p>");
        table = folder.write("Data/tables/1.HTM", "<p>t</p>");
        spaced = folder.write("Data/my page.htm", "<p>s</p>");
        folder.mkdir("Data/empty");
        ContentPaths::setCurrent(folder.path());
    }
    testutil::TempFolder folder;
    QString theory, table, spaced;
};

TEST_F(WebAddressTest, FindsCoursePagesHoweverTheAddressIsSpelled) {
    const QString root = folder.path();
    // Relative, rooted, absolute and file URL forms, with either slash and changed letter case,
    // all have to end at the one file in Data/Theory.
    const QStringList addresses = {
        "./data/theory/1_1.htm",
        ".\\DATA\\Theory\\1_1.HTM",
        "\\data\\theory\\1_1.htm",
        "data/theory/1_1.htm",
        root + "/data/theory/1_1.htm",
        "file://" + root + "/data/theory/1_1.htm",
        "file://" + root + "\\data\\theory\\1_1.htm",
        "FILE://localhost" + root + "/data/THEORY/1_1.htm",
    };
    for (const QString& address : addresses) {
        const WebAddress page = resolveWebAddress(address);
        EXPECT_EQ(page.kind, Kind::Page)
            << address.toStdString() << ": " << page.problem.toStdString();
        EXPECT_EQ(page.file, theory) << address.toStdString();
        EXPECT_EQ(page.url, QUrl::fromLocalFile(theory)) << address.toStdString();
    }
}

TEST_F(WebAddressTest, KeepsTheAnchorAndDecodesFileUrlEscapes) {
    const WebAddress page = resolveWebAddress("./data/theory/1_1.htm#Sec2");
    EXPECT_EQ(page.kind, Kind::Page);
    EXPECT_EQ(page.fragment, "Sec2");
    EXPECT_EQ(page.url.fragment(), "Sec2");
    EXPECT_EQ(page.url.toLocalFile(), theory);

    // A file URL is built from the path and resolved again; the space in the name must come back
    // as it is on disk.
    const WebAddress escaped = resolveWebAddress(QUrl::fromLocalFile(spaced).toString());
    EXPECT_EQ(escaped.kind, Kind::Page) << escaped.problem.toStdString();
    EXPECT_EQ(escaped.file, spaced);
}

TEST_F(WebAddressTest, BlankPage) {
    // An address that is empty or holds nothing but spaces counts as the blank page, not as a
    // missing one.
    for (const char* address : {"about:blank", "ABOUT:BLANK", "", "  "}) {
        const WebAddress blank = resolveWebAddress(QString::fromLatin1(address));
        EXPECT_EQ(blank.kind, Kind::Blank) << address;
        EXPECT_EQ(blank.url, QUrl("about:blank")) << address;
    }
}

TEST_F(WebAddressTest, RefusesEveryOtherScheme) {
    for (const char* address :
         {"http://example.org/a.htm", "HTTPS://example.org/", "ftp://10.0.0.1/x",
          "mailto:teacher@school", "javascript:alert(1)", "mk:@MSITStore:help.chm::/index.html"}) {
        const WebAddress refused = resolveWebAddress(QString::fromLatin1(address));
        EXPECT_EQ(refused.kind, Kind::Refused) << address;
        // A refused address keeps no way to a local file: its URL is not a file URL and its file
        // is empty.
        EXPECT_FALSE(refused.url.isLocalFile()) << address;
        EXPECT_TRUE(refused.file.isEmpty()) << address;
    }
}

TEST_F(WebAddressTest, MissingPagesAndPathsOutsideTheFolder) {
    struct Case {
        QString address;
        const char* problem;
    };
    // Four different reasons give the same kind, so the problem text tells them apart. In
    // "./data/../../secret.htm" the first ".." cancels "data" and the second climbs above the
    // course folder.
    const Case cases[] = {
        {"./data/theory/9_9.htm", "не найден"}, {"./data/empty", "папка"},
        {"../secret.htm", "вне папки"},         {"./data/../../secret.htm", "вне папки"},
        {"C:\\Windows\\win.ini", "вне папки"},
    };
    for (const Case& c : cases) {
        const WebAddress missing = resolveWebAddress(c.address);
        EXPECT_EQ(missing.kind, Kind::Missing) << c.address.toStdString();
        EXPECT_TRUE(missing.file.isEmpty()) << c.address.toStdString();
        EXPECT_TRUE(missing.problem.contains(c.problem)) << missing.problem.toStdString();
        EXPECT_EQ(missing.given, c.address);
    }
    // The folders that exist take their spelling from disk, "data/theory" becoming "Data/Theory",
    // while the missing name stays as given.
    EXPECT_EQ(resolveWebAddress("./data/theory/9_9.htm").url.toLocalFile(),
              folder.path() + "/Data/Theory/9_9.htm");
}

TEST_F(WebAddressTest, LinksResolveFromTheFolderOfTheirPage) {
    struct Case {
        const char* link;
        Kind kind;
        QString* file;
    };
    // The base page lies in Data/Theory, so "..\Tables\1.htm" goes up to Data and down into
    // tables. A leading slash starts at the course folder instead, and a bare "#anchor" stays on
    // the base page itself.
    const Case cases[] = {
        {"1_1.htm", Kind::Page, &theory},
        {"..\\Tables\\1.htm", Kind::Page, &table},
        {"../TABLES/1.htm#a", Kind::Page, &table},
        {"\\data\\tables\\1.htm", Kind::Page, &table},
        {"#anchor", Kind::Page, &theory},
        {"../../../../etc/passwd", Kind::Missing, nullptr},
        {"http://example.org/", Kind::Refused, nullptr},
    };
    for (const Case& c : cases) {
        const WebAddress link = resolveWebAddress(QString::fromLatin1(c.link), theory);
        EXPECT_EQ(link.kind, c.kind) << c.link << ": " << link.problem.toStdString();
        // The rows that expect no page have a null file pointer, which must not be dereferenced.
        if (c.file) {
            EXPECT_EQ(link.file, *c.file) << c.link;
        }
    }
}

TEST(LinkAddressTest, GivesBackTheLinkAsThePageWroteIt) {
    EXPECT_EQ(linkAddress(QUrl("..\\Tables\\1.htm#a")), "..\\Tables\\1.htm#a");
    EXPECT_EQ(linkAddress(QUrl(QStringLiteral("тема\\1 2.htm"))), QStringLiteral("тема\\1 2.htm"));
    EXPECT_EQ(linkAddress(QUrl("#top")), "#top");
    EXPECT_EQ(linkAddress(QUrl::fromLocalFile("/tmp/a b.htm")), "/tmp/a b.htm");
    EXPECT_EQ(linkAddress(QUrl("http://example.org/a?b=1")), "http://example.org/a?b=1");
    // QUrl takes "C:" for a scheme and turns it to lower case, hence the comparison in lower case.
    EXPECT_EQ(linkAddress(QUrl("C:\\x.htm")).toLower(), "c:\\x.htm");
}

// An installed course: the page the program wrote lives in the data folder,
// the style sheet it links is still the course's, and a folder beside both
// stays refused.
TEST_F(WebAddressTest, APageOfTheDataFolderLinksTheCoursesFiles) {
    folder.write("Data/gramtoli/bur.css", "p {}");
    testutil::TempFolder data;
    const QString entry = data.write("Data/gramtoli/DetW.htm", "<p>e</p>");
    DataFolder::setCurrent(DataFolder(folder.path(), data.path()));

    const WebAddress page = resolveWebAddress(entry);
    ASSERT_EQ(page.kind, Kind::Page) << page.problem.toStdString();
    EXPECT_EQ(page.file, entry);
    const WebAddress sheet = resolveWebAddress("bur.css", entry);
    ASSERT_EQ(sheet.kind, Kind::Page) << sheet.problem.toStdString();
    EXPECT_EQ(sheet.file, folder.path() + "/Data/gramtoli/bur.css");
    // The course's own spelling of the written page finds it too.
    EXPECT_EQ(resolveWebAddress("./data/gramtoli/DetW.htm").file, entry);
    EXPECT_NE(resolveWebAddress("../../../elsewhere.htm", entry).kind, Kind::Page);
    // The current data folder is static state that outlives the test, so it is set again here;
    // otherwise later tests would still look into this test's second root.
    DataFolder::setCurrent(DataFolder(folder.path(), QString()));
}
