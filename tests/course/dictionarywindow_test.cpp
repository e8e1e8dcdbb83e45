/*
 * Checks the way from a link on a grammar term to its entry on screen. The first half tests the
 * steps alone: an address gives an anchor, the anchor picks an entry of the dictionary, and the
 * definition is wrapped in a small HTML page and written encoded. The second half puts the same
 * dictionary into a temporary course folder and drives the real window through LookUp and
 * ShowDictionaryEntry. Both calls block while a window or message is up, so a timer started
 * beforehand has to read the screen and close what it finds.
 */
#include "course/dictionarywindow.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "course/dictionaryentry.h"
#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"
#include "platform/textcodec.h"
#include "platform/webview.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// A dictionary in the form of the course's: "verb" and "verbal" share their
// first four letters, and "broken" has no closing </P> on its definition line.
const QStringList kDictionary = {
    "<HTML>",
    "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>",
    "<BODY>",
    "<P><A href=\"#vowel\">Эгшэг</A> | <A href=\"#verb\">Үйлэ үгэ</A></P>",
    "<P class=term><A NAME=\"vowel\">Эгшэг</A></P>",
    "<P>Эгшэг абяан: а, о, у, ы, э, и, ү, ө.</P>",
    "<P class=term><A NAME=\"consonant\">Хашалган</A></P>",
    "<P>Хашалган абяан: б, г, д, з, л, м, н, р, һ...</P>",
    "<P class=term><A NAME=\"verb\">Үйлэ үгэ</A></P>",
    "<P>Юумэнэй үйлэ хэрэг. (Глагол.)</P>",
    "<P class=term><A NAME=\"verbal\">Үйлэ үгэһөө бүтэһэн</A></P>",
    "<P>Үйлэ үгэһөө бүтэһэн үгэ.</P>",
    "<P class=term><A NAME=\"broken\">Эбдэрһэн</A></P>",
    "<P>Хаагдаагүй абзац",
    "</BODY>",
    "</HTML>",
};

// The lines the rule tests search as strings, turned into the file the window reads, so both
// halves work on one dictionary. Lines are joined with CR LF and the last one is ended too.
QByteArray dictionaryBytes() {
    return text::encode(kDictionary.join("\r\n") + "\r\n").value();
}

// ------------------------------------------------------------ the rule

struct LinkCase {
    const char* address;
    EntryLookUp::Status status;
    // Empty, like the definition, unless the status is Found: a broken entry gives no half result,
    // even where its term line is well formed.
    const char* term;
    // The whole line with its own <P> tags, since it goes into the entry page as it stands.
    const char* definition;
};

class DictionaryRuleTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DictionaryRuleTest, FindsTheEntryByTheFirstFourLettersOfTheAnchor) {
    const LinkCase& c = GetParam();
    // An address without "#" must still give an anchor here, or the assertion would stop that
    // case; it is the look-up that then answers NotFound. An empty optional is for addresses
    // outside the dictionary page.
    const std::optional<QString> anchor = dictionaryAnchor(QString::fromUtf8(c.address));
    ASSERT_TRUE(anchor.has_value());
    // The contents line at the top also holds "#verb", but in an href. Were it taken for the
    // entry, the definition would come from the line after it, so only the NAME anchors may count.
    const EntryLookUp found = findDictionaryEntry(kDictionary, *anchor);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.entry.term, QString::fromUtf8(c.term));
    EXPECT_EQ(found.entry.definition, QString::fromUtf8(c.definition));
}

using Status = EntryLookUp::Status;
// The look-up goes from the top and stops at the first hit: "verbal" is cut to "verb", whose entry
// stands before its own. "cons" is already four letters and reaches "consonant". The case with
// backslashes and capitals shows that neither the kind of slash nor the case of the path matters.
INSTANTIATE_TEST_SUITE_P(
    Links, DictionaryRuleTest,
    ::testing::Values(LinkCase{"data/gramtoli/gramtoli.htm#vowel", Status::Found, "Эгшэг",
                               "<P>Эгшэг абяан: а, о, у, ы, э, и, ү, ө.</P>"},
                      LinkCase{"../gramtoli/gramtoli.htm#consonant", Status::Found, "Хашалган",
                               "<P>Хашалган абяан: б, г, д, з, л, м, н, р, һ...</P>"},
                      LinkCase{"data/gramtoli/gramtoli.htm#verb", Status::Found, "Үйлэ үгэ",
                               "<P>Юумэнэй үйлэ хэрэг. (Глагол.)</P>"},
                      // Only four letters count: the first of the two entries is shown.
                      LinkCase{"data/gramtoli/gramtoli.htm#verbal", Status::Found, "Үйлэ үгэ",
                               "<P>Юумэнэй үйлэ хэрэг. (Глагол.)</P>"},
                      LinkCase{"data/gramtoli/gramtoli.htm#cons", Status::Found, "Хашалган",
                               "<P>Хашалган абяан: б, г, д, з, л, м, н, р, һ...</P>"},
                      LinkCase{"DATA\\Gramtoli\\GRAMTOLI.HTM#vowel", Status::Found, "Эгшэг",
                               "<P>Эгшэг абяан: а, о, у, ы, э, и, ү, ө.</P>"},
                      // Shorter than four letters: the closing quotation mark must follow.
                      LinkCase{"data/gramtoli/gramtoli.htm#ve", Status::NotFound, "", ""},
                      LinkCase{"data/gramtoli/gramtoli.htm#noun", Status::NotFound, "", ""},
                      LinkCase{"data/gramtoli/gramtoli.htm", Status::NotFound, "", ""},
                      LinkCase{"data/gramtoli/gramtoli.htm#broken", Status::Broken, "", ""}));

TEST(DictionaryAddressTest, TheAnchorStartsAfterTheDictionaryPageAndTheHash) {
    EXPECT_EQ(dictionaryAnchor("gramtoli.htm#case"), QStringLiteral("case"));
    // The anchor comes back whole, all seven letters of "subject"; the cut to four belongs to the
    // look-up.
    EXPECT_EQ(dictionaryAnchor("../gramtoli/gramtoli.htm#subject"), QStringLiteral("subject"));
    // The right folder is not enough without the dictionary page, and in the next case a "#" is
    // not enough either.
    EXPECT_EQ(dictionaryAnchor("../gramtoli/bur.css"), std::nullopt);
    EXPECT_EQ(dictionaryAnchor("data/theory/1_1.htm#top"), std::nullopt);
}

TEST(DictionaryAddressTest, TheProgramFolderTakesNoPartInTheAddress) {
    testutil::TempFolder folder;
    // The root itself has "gramtoli" in its name. If the full path were searched, the theory page
    // below would pass for a dictionary link; cutting the root off first prevents that.
    const QString root = folder.mkdir("gramtoli-course");
    ContentPaths::setCurrent(root);
    QUrl theory = QUrl::fromLocalFile(root + "/data/theory/1_1.htm");
    EXPECT_EQ(dictionaryAddress(theory), QStringLiteral("data/theory/1_1.htm"));
    EXPECT_FALSE(isDictionaryLink(theory));
    QUrl term = QUrl::fromLocalFile(root + "/data/gramtoli/gramtoli.htm");
    term.setFragment("vowel");
    EXPECT_EQ(dictionaryAddress(term), QStringLiteral("data/gramtoli/gramtoli.htm#vowel"));
    EXPECT_TRUE(isDictionaryLink(term));
}

TEST(EntryPageTest, HoldsTheThirteenLinesOfTheEntryPage) {
    const QString expected =
        "<HTML>\r\n"
        "<HEAD>\r\n"
        "<LINK rel=stylesheet type=\"text/css\" href=bur.css>\r\n"
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
        "<STYLE TYPE=\"text/css\">\r\n"
        "P {margin-top:0;margin-bottom:0;margin-left:0;margin-right:0;}\r\n"
        "P {text-align:'justify';font-weight:normal;font-size:12pt;font-family:'Arial Bur';}\r\n"
        "</STYLE>\r\n"
        "</HEAD>\r\n"
        "<BODY BGCOLOR=\"FFFFE1\">\r\n"
        "<P>Үе.</P>\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n";
    // The definition becomes the eleventh line with nothing added around it, so it has to bring
    // its own paragraph tags.
    EXPECT_EQ(entryPageText("<P>Үе.</P>"), expected);

    testutil::TempFolder folder;
    const QString file = folder.path() + "/DetW.htm";
    ASSERT_TRUE(writeEntryPage(file, "<P>Үе.</P>"));
    QFile in(file);
    // Opened without the Text flag, so the CR LF pairs are compared as they lie on disk.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // This comparison uses the encoder on both sides and would not notice a wrong letter table.
    // The fixed bytes of the next check do: "Ү" must be AF and "е" E5.
    EXPECT_EQ(bytes, text::encode(expected).value());
    EXPECT_TRUE(bytes.contains("<P>\xAF\xE5.</P>"));  // code page 1251, Buryat letters mapped
}

// ------------------------------------------------------------ the window

class DictionaryWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("data/gramtoli/gramtoli.htm", dictionaryBytes());
        // The entry page names bur.css without a path, so the style sheet has to lie in the folder
        // where DetW.htm is written.
        folder.write("data/gramtoli/bur.css", "P {color: #202020;}");
        folder.write("data/theory/1_1.htm",
                     text::encode("<HTML><BODY><P>Онол: <A href=\"../gramtoli/gramtoli.htm#vowel\">"
                                  "эгшэг</A>.</P></BODY></HTML>")
                         .value());
        // The content folder is shared by the whole program and the address test points it
        // elsewhere, so it is set again for each test, before any window is built.
        ContentPaths::setCurrent(folder.path());
        stage.move(0, 0);
        stage.show();
    }

    QUrl link(const QString& anchor) const {
        QUrl url = QUrl::fromLocalFile(folder.path() + "/data/gramtoli/gramtoli.htm");
        // An empty anchor leaves the address without a "#"; setting an empty fragment would add a
        // bare one.
        if (!anchor.isEmpty()) url.setFragment(anchor);
        return url;
    }
    QString entryFile() const { return folder.path() + "/data/gramtoli/DetW.htm"; }
    QByteArray entryBytes() const {
        QFile in(entryFile());
        // A file that cannot be opened gives the same empty bytes as an empty file, so a test for
        // its absence has to ask QFile::exists.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // What was on screen while the window was up; it is closed by its button.
    struct Seen {
        // Set only when the window itself came up. After a message alone, the fields down to
        // pageColour keep their defaults and only message is filled.
        bool shown = false;
        bool modal = false;
        QPoint at;
        QString term;
        QString page;
        QUrl url;
        QColor pageColour;  // below the text of the entry page
        QString message;
    };

    // Runs one look-up and reports what it showed. The timer ticks inside the event loop of the
    // open window or message box, the only time its contents can be read, and closing it there is
    // what lets LookUp return. The references held by the timer's function stay valid because the
    // timer ends with this call.
    Seen lookUp(DictionaryWindow& window, const QUrl& address, bool* handled = nullptr) {
        Seen seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Null until something modal is up; neither branch then applies and the tick passes
            // without effect.
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen.message = box->text();
                // Without this the message would wait for a user and the test would hang.
                box->done(QMessageBox::Ok);
            } else if (modal == &window) {
                seen.shown = true;
                seen.modal = window.isModal();
                seen.at = window.pos();
                seen.term = window.Edit1->text();
                seen.page = window.WebBrowser1->pageText();
                seen.url = window.WebBrowser1->currentUrl();
                seen.pageColour = window.WebBrowser1->grab().toImage().pixelColor(300, 280);
                // Comes last because the click closes the window. The point (8, 8) is near the
                // middle of the button, which is 17 by 18.
                QTest::mouseClick(window.btn, Qt::LeftButton, {}, QPoint(8, 8));
            }
        });
        poll.start();
        const bool result = window.LookUp(address);
        if (handled) *handled = result;
        return seen;
    }

    // Declared before the stage and so destroyed after it. The windows are locals of the test
    // bodies and are gone before either.
    testutil::TempFolder folder;
    Stage stage;
};

TEST_F(DictionaryWindowTest, HasItsControlsInPlace) {
    DictionaryWindow window(stage.canvas());
    EXPECT_EQ(window.size(), QSize(391, 430));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.btn->geometry(), QRect(362, 5, 17, 18));
    EXPECT_EQ(window.Edit1->geometry(), QRect(13, 41, 365, 30));
    EXPECT_TRUE(window.Edit1->isReadOnly());
    EXPECT_FALSE(window.Edit1->hasFrame());
    EXPECT_EQ(window.Edit1->font().pixelSize(), 21);
    // Its right edge meets that of the term field: 14 + 364 and 13 + 365 both give 378.
    EXPECT_EQ(window.WebBrowser1->geometry(), QRect(14, 92, 364, 321));
    // Building the window is enough to register it. The link test depends on this, as
    // ShowDictionaryEntry is given an address and no window.
    EXPECT_EQ(dictionaryWindow(), &window);
}

TEST_F(DictionaryWindowTest, ShowsTheTermAndItsEntryPageModallyAtItsPlace) {
    DictionaryWindow window(stage.canvas());
    bool handled = false;
    const Seen seen = lookUp(window, link("vowel"), &handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.modal);
    // The place is counted from the canvas, not the screen. As the window has no frame, pos() is
    // also the corner of its contents.
    EXPECT_EQ(seen.at, stage.canvas()->mapToGlobal(QPoint(200, 90)));
    EXPECT_EQ(seen.term, QStringLiteral("Эгшэг"));
    EXPECT_EQ(seen.page.trimmed(), QStringLiteral("Эгшэг абяан: а, о, у, ы, э, и, ү, ө."));
    EXPECT_EQ(seen.url, QUrl::fromLocalFile(entryFile()));
    // The page's BGCOLOR "FFFFE1"; QColor::name() writes it in small letters with a "#".
    EXPECT_EQ(seen.pageColour.name(), QStringLiteral("#ffffe1"));
    EXPECT_TRUE(seen.message.isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(entryBytes(),
              text::encode(entryPageText("<P>Эгшэг абяан: а, о, у, ы, э, и, ү, ө.</P>")).value());

    // The next look-up rewrites the page.
    const Seen next = lookUp(window, link("verbal"));
    // The anchor was "verbal", but its first four letters lead to the earlier entry "verb".
    EXPECT_EQ(next.term, QStringLiteral("Үйлэ үгэ"));
    EXPECT_EQ(next.page.trimmed(), QStringLiteral("Юумэнэй үйлэ хэрэг. (Глагол.)"));
}

TEST_F(DictionaryWindowTest, AnEntryInTheWrongFormShowsTheUnknownErrorAndNoWindow) {
    DictionaryWindow window(stage.canvas());
    const Seen seen = lookUp(window, link("broken"));
    EXPECT_EQ(seen.message, QStringLiteral("Неизвестная ошибка"));
    EXPECT_FALSE(seen.shown);
    // The form of the entry is judged before anything is written, so the fresh folder still has no
    // page.
    EXPECT_FALSE(QFile::exists(entryFile()));
}

TEST_F(DictionaryWindowTest, ATermNotInTheDictionarySaysSoInsteadOfAnOldEntry) {
    DictionaryWindow window(stage.canvas());
    // Leaves a term in the field and a page on disk: the old entry that the failing look-up must
    // neither show nor change.
    lookUp(window, link("vowel"));
    const QByteArray before = entryBytes();
    const Seen seen = lookUp(window, link("noun"));
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(seen.message.contains("noun"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Эгшэг"));
    EXPECT_EQ(entryBytes(), before);
}

TEST_F(DictionaryWindowTest, AMissingDictionarySaysFileNotFound) {
    // Removed before the window is built, so the test holds whether the dictionary is read then or
    // at the look-up.
    QFile::remove(folder.path() + "/data/gramtoli/gramtoli.htm");
    DictionaryWindow window(stage.canvas());
    const Seen seen = lookUp(window, link("vowel"));
    EXPECT_EQ(seen.message, QStringLiteral("File not found!"));
    EXPECT_FALSE(seen.shown);
}

TEST_F(DictionaryWindowTest, AnEntryPageThatCannotBeWrittenIsReportedClearly) {
    // A folder in the page's place cannot be replaced by the page.
    folder.mkdir("data/gramtoli/DetW.htm");
    DictionaryWindow window(stage.canvas());
    const Seen seen = lookUp(window, link("vowel"));
    // The term itself is found here; the window must stay away because the page it would show
    // could not be made.
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(seen.message.contains("cannot be written")) << seen.message.toStdString();
}

TEST_F(DictionaryWindowTest, AReadOnlyProgramFolderIsReportedClearly) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString dir = folder.path() + "/data/gramtoli";
    // Reading and entering stay allowed, so the dictionary is still found and only the creation of
    // DetW.htm fails.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    DictionaryWindow window(stage.canvas());
    const Seen seen = lookUp(window, link("vowel"));
    // Given back before the checks, since nothing in the folder can be deleted without write
    // permission.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(seen.message.contains("cannot be written")) << seen.message.toStdString();
}

TEST_F(DictionaryWindowTest, FollowingADictionaryLinkLeavesTheTheoryPageOnScreen) {
    DictionaryWindow window(stage.canvas());
    WebView theory(stage.canvas());
    // Connected without a receiver, so the function runs directly within the signal and cancel is
    // set before the view goes on. It is left alone for other addresses, which lets the theory
    // page load first.
    QObject::connect(&theory, &WebView::beforeNavigate, [](const QUrl& url, bool* cancel) {
        if (ShowDictionaryEntry(url)) *cancel = true;
    });
    theory.navigate("./data/theory/1_1.htm");
    const QUrl page = theory.currentUrl();
    ASSERT_TRUE(theory.pageText().contains("Онол"));

    QString term;
    // Has to be queued before the navigation, which does not return until the window is closed. It
    // fires in the window's event loop, takes the term and clicks the button.
    QTimer::singleShot(0, &window, [&] {
        term = window.Edit1->text();
        QTest::mouseClick(window.btn, Qt::LeftButton, {}, QPoint(8, 8));
    });
    theory.navigate("./data/gramtoli/gramtoli.htm#vowel");
    EXPECT_EQ(term, QStringLiteral("Эгшэг"));
    // The link was cancelled, so the view keeps its address as well as its text.
    EXPECT_EQ(theory.currentUrl(), page);
    EXPECT_TRUE(theory.pageText().contains("Онол"));

    // Other links of the dictionary folder are cancelled without a window;
    // links elsewhere are left alone.
    EXPECT_TRUE(ShowDictionaryEntry(QUrl::fromLocalFile(folder.path() + "/data/gramtoli/bur.css")));
    EXPECT_FALSE(ShowDictionaryEntry(QUrl::fromLocalFile(folder.path() + "/data/theory/2_1.htm")));
}

TEST_F(DictionaryWindowTest, TheCloseButtonClosesOnlyWhenReleasedOnIt) {
    DictionaryWindow window(stage.canvas());
    // Shown directly, not through LookUp, so the test keeps control and can send the mouse events
    // one by one.
    window.show();
    QTest::mousePress(window.btn, Qt::LeftButton, {}, QPoint(8, 8));
    // Counted from the button's corner, (60, 60) lies well outside its 17 by 18, so the press is
    // given up and the window stays.
    QTest::mouseRelease(window.btn, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.btn, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
