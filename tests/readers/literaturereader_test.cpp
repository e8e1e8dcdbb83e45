// The literature reader on a real main window with a small program folder:
// opening texts from the tree, the search panel, missing and damaged files.

#include "readers/literaturereader.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/textcodec.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/sectionchooser.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Course files are stored in the course code page, so the tests write them that way. The result is
// dereferenced directly, so pass only text that the code page can hold.
QByteArray cp1251(const QString& text) {
    return *text::encode(text);
}

// Each test starts with the reader on section 1 in a window that is really exposed, since many
// checks ask whether a widget is visible.
class LiteratureReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Section 1: a group with two texts, then a text at the top.
        folder.write("data/uran/1.sav", cp1251("Малай тухай\r\n\tҮнеэн\r\n\tМорин\r\nНохой\r\n"));
        // A page is named after its node's index, counted from 0 over groups and texts alike, so
        // Үнеэн is 1.htm and Нохой is 3.htm. The word appears here three times, in three spellings
        // and once in bold, and "<b>" once as visible text; the search tests count on that.
        folder.write("data/uran/1/1.htm",
                     cp1251("<html><body><p>Үнеэн һүн үгэдэг. ҮНЕЭН томо.</p>"
                            "<p>Манай <b>үнеэн</b> хээрэ. Тэмдэг &lt;b&gt; энэ.</p>"
                            "<p><a href=\"../../../outside.htm\">гадуур</a></p></body></html>"));
        folder.write("data/uran/1/3.htm", cp1251("<html><body><p>Нохой хуцана.</p></body></html>"));
        // Node 2 ("Морин") has no page.
        // Section 2: the third line jumps two levels deeper.
        folder.write("data/uran/2.sav", cp1251("Оньһон\r\n\tЭрдэм\r\n\t\t\tГүнзэгы\r\n\tАжал\r\n"));
        // Section 3 has no tree file at all.
        for (const char* name : {"arad", "onto", "story", "shul"}) {
            // A section button has two pictures: look 1 for the current section and look 0 for the
            // others.
            for (const char* look : {"0", "1"}) {
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(Qt::darkYellow);
                image.save(folder.write(QStringLiteral("images/uran/%1%2.bmp").arg(name, look)),
                           "BMP");
            }
        }
        // Both places that hold the program folder are set before the window and the reader are
        // created, so that these work on the test files.
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        form.FormCreate();
        form.showOnScreen(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        reader = new LiteratureReader(&form, 1);
        switchScreen(reader);
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* widget(const QString& name) {
        return form.canvas()->findChild<T*>(name);
    }

    QTextBrowser* page() { return form.webBrowser->findChild<QTextBrowser*>(); }

    QStringList treeCaptions() {
        QStringList captions;
        // The iterator visits a group before its children, which is the order of the lines in the
        // file and of the node indexes.
        for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
            captions << (*it)->text(0);
        return captions;
    }

    QList<QMessageBox*> damagedMessages() {
        return form.findChildren<QMessageBox*>("TreeDamagedMessage");
    }

    testutil::TempFolder folder;
    MainWindow form;
    LiteratureReader* reader = nullptr;
};

TEST_F(LiteratureReaderTest, GroupsOpenNothingAndTextsOpenThePageOfTheirIndex) {
    EXPECT_EQ(treeCaptions(), QStringList({"Малай тухай", "Үнеэн", "Морин", "Нохой"}));
    EXPECT_FALSE(widget<PictureButton>("zoom")->isEnabled());
    // The tag is 3 while no text is open and becomes 0 once one is; the tests use it with the
    // enabled state to tell the two apart.
    EXPECT_EQ(widget<PictureButton>("zoom")->tag(), 3);

    reader->openSelected();  // nothing is selected yet
    EXPECT_FALSE(reader->textOpen());
    // Selecting does not open anything by itself. A group stays closed even when asked to open,
    // because it has no text of its own.
    reader->selectNode(0);
    reader->openSelected();  // a group
    EXPECT_FALSE(reader->textOpen());
    EXPECT_FALSE(form.webBrowser->isVisible());

    reader->selectNode(1);
    reader->openSelected();
    EXPECT_TRUE(form.webBrowser->isVisible());
    EXPECT_EQ(form.webBrowser->currentUrl(),
              QUrl::fromLocalFile(folder.path() + "/data/uran/1/1.htm"));
    EXPECT_EQ(widget<QLabel>("titleLabel")->text(), "Үнеэн");
    EXPECT_TRUE(widget<PictureButton>("zoom")->isEnabled());
    EXPECT_EQ(widget<PictureButton>("zoom")->tag(), 0);
    EXPECT_TRUE(widget<PictureButton>("print")->isEnabled());

    reader->selectNode(3);  // a text at the top level, after the group's two
    reader->openSelected();
    EXPECT_TRUE(form.webBrowser->pageText().contains("Нохой хуцана."));
}

TEST_F(LiteratureReaderTest, SearchHighlightsEveryOccurrenceIgnoringCaseAndClosesThePanel) {
    reader->openNode(1);
    reader->openSearchPanel();
    ASSERT_TRUE(reader->searchOpen());
    EXPECT_FALSE(form.TreeView1->isVisible());
    auto* edit = widget<QLineEdit>("searchEdit");
    // The field starts with a prompt inviting the user to type a word; setText replaces it whole.
    EXPECT_EQ(edit->text(), "Үгэ бэшээд, Enter дарагты");
    edit->setText("үНЕэн");
    QTest::keyClick(edit, Qt::Key_Return);
    // The three matches are Үнеэн, ҮНЕЭН and the bold үнеэн. A search that found something closes
    // the panel by itself, and the tree comes back in its place.
    EXPECT_EQ(form.webBrowser->matchCount(), 3);
    const QList<QTextEdit::ExtraSelection> marks = page()->extraSelections();
    ASSERT_EQ(marks.size(), 3);
    for (const QTextEdit::ExtraSelection& mark : marks) {
        EXPECT_EQ(mark.format.background().color(), QColor("#c8c8c8"));
        EXPECT_EQ(mark.cursor.selectedText().toLower(), "үнеэн");
    }
    EXPECT_FALSE(reader->searchOpen());
    EXPECT_TRUE(form.TreeView1->isVisible());

    // Opening the panel again clears the earlier highlights.
    reader->openSearchPanel();
    EXPECT_EQ(form.webBrowser->matchCount(), 0);
    EXPECT_TRUE(page()->extraSelections().isEmpty());
}

TEST_F(LiteratureReaderTest, AWordThatIsNotThereLeavesThePanelOpen) {
    reader->openNode(1);
    reader->openSearchPanel();
    EXPECT_EQ(reader->search("тэмээн"), 0);
    EXPECT_TRUE(reader->searchOpen());
    // An empty word finds nothing and is treated like a word that is not there: the panel stays
    // open for another try.
    EXPECT_EQ(reader->search(""), 0);
    EXPECT_TRUE(reader->searchOpen());
}

TEST_F(LiteratureReaderTest, TheWordIsPlainTextNeverMarkupOrAPattern) {
    reader->openNode(1);
    reader->openSearchPanel();
    // The page shows "<b>" as text once; the bold tag around a word is not text.
    EXPECT_EQ(reader->search("<b>"), 1);
    // The search before succeeded and closed the panel, so it is opened again.
    reader->openSearchPanel();
    EXPECT_EQ(reader->search("ү.еэн"), 0);  // a dot is a dot, not "any letter"
    EXPECT_EQ(reader->search("Ү*"), 0);
}

TEST_F(LiteratureReaderTest, AMissingTextShowsThePageOfTheReadersOwnLook) {
    reader->openNode(2);
    EXPECT_TRUE(form.webBrowser->isVisible());
    EXPECT_TRUE(form.webBrowser->pageText().contains("Энэ текст олдоогүй"));
    EXPECT_TRUE(form.webBrowser->pageText().contains("/data/uran/1/2.htm"));
}

TEST_F(LiteratureReaderTest, LinksCannotLeaveTheProgramFolder) {
    testutil::TempFolder outside;
    // The file exists and is readable, so the absence of its text below means that the link was
    // refused.
    outside.write("outside.htm", "<html><body>secret</body></html>");
    reader->openNode(1);
    // Emitting the browser's signal directly hands over an address as a click would, without
    // needing such a link on the page.
    emit page()->anchorClicked(QUrl("../../../outside.htm"));
    emit page()->anchorClicked(QUrl::fromLocalFile(outside.path() + "/outside.htm"));
    EXPECT_FALSE(form.webBrowser->pageText().contains("secret"));
}

TEST_F(LiteratureReaderTest, ABadlyIndentedTreeKeepsWhatCameBeforeAndSaysSo) {
    // A text and the search panel are opened first, so that switching the section has something to
    // close.
    reader->openNode(1);
    reader->openSearchPanel();
    reader->switchSection(2);
    EXPECT_EQ(reader->currentSection(), 2);
    EXPECT_FALSE(reader->searchOpen());
    EXPECT_FALSE(form.webBrowser->isVisible());
    EXPECT_FALSE(widget<QLabel>("titleLabel")->isVisible());
    EXPECT_EQ(widget<PictureButton>("zoom")->tag(), 3);
    EXPECT_EQ(widget<Picture>("sectionButton2")->pictureFile(), "./images/uran/onto1.bmp");
    EXPECT_EQ(widget<Picture>("sectionButton1")->pictureFile(), "./images/uran/arad0.bmp");
    // The third line has three tabs after a line with one, so level 2 is skipped. Reading stops
    // there: the fourth line is dropped too, although its own indent would fit.
    EXPECT_EQ(treeCaptions(), QStringList({"Оньһон", "Эрдэм"}));
    ASSERT_EQ(damagedMessages().size(), 1);
    EXPECT_EQ(damagedMessages().first()->text(), "Данные, используемые программой повреждены");
    const QString detail = damagedMessages().first()->informativeText();
    // The details name the line and the file, so that the damage can be found.
    EXPECT_TRUE(detail.contains("строка 3")) << detail.toStdString();
    EXPECT_TRUE(testutil::inCourseWords(detail, "data/uran/2.sav"));
    // What was kept remains usable. Section 2 has no pages here, so the message for a missing text
    // opens, and that counts as an open text.
    reader->openNode(1);
    EXPECT_TRUE(reader->textOpen());
}

TEST_F(LiteratureReaderTest, AMissingTreeLeavesAnEmptyTreeAndTheReaderGoesOn) {
    reader->switchSection(3);
    EXPECT_TRUE(treeCaptions().isEmpty());
    ASSERT_EQ(damagedMessages().size(), 1);
    EXPECT_TRUE(
        testutil::inCourseWords(damagedMessages().first()->informativeText(), "data/uran/3.sav"));
    // With an empty tree there is nothing selected, and opening must simply do nothing.
    reader->openSelected();
    EXPECT_FALSE(reader->textOpen());
    reader->switchSection(1);
    // The failed section left no lasting damage: section 1 is read again with all four nodes.
    EXPECT_EQ(treeCaptions().size(), 4);
}

TEST_F(LiteratureReaderTest, ADamagedFirstSectionSaysSoWithTheCreationMessage) {
    // Section 3 has no tree file, so this reader fails while it is being set up. That message has
    // its own window title and an exclamation mark, unlike the one shown when switching sections.
    auto* other = new LiteratureReader(&form, 3);
    switchScreen(other);
    QCoreApplication::processEvents();
    ASSERT_FALSE(damagedMessages().isEmpty());
    EXPECT_EQ(damagedMessages().last()->windowTitle(), "Буруу!");
    EXPECT_EQ(damagedMessages().last()->text(), "Данные, используемые программой повреждены!");
}

TEST_F(LiteratureReaderTest, ALongTitleIsWholeInTheScrollingTreeAndCutShortAboveThePage) {
    const QString title = QString::fromUtf8(
        "Хулганын ехэ һанаан ба үбгэн эсэгын гурбан хүбүүдэй "
        "тухай ута ута үльгэр, хэзээшье дууһахагүй нэрэтэй");
    folder.write("data/uran/4.sav", cp1251(title + "\r\n"));
    folder.write("data/uran/4/0.htm", cp1251("<html><body><p>Үльгэр.</p></body></html>"));
    reader->switchSection(4);
    QCoreApplication::processEvents();

    // The tree shows the title whole; its bar below brings the end into view.
    QTreeWidget* tree = form.TreeView1;
    const QModelIndex first = tree->model()->index(0, 0);
    // A row wider than the visible area means that the title was laid out at full length and not
    // shortened to fit.
    EXPECT_GT(tree->visualRect(first).width(), tree->viewport()->width());
    QScrollBar* bar = form.spSkinScrollBar2;
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // The bar is a separate widget from the tree's own scroll bar, so the test checks that moving
    // one moves the other.
    EXPECT_EQ(tree->horizontalScrollBar()->value(), bar->maximum());

    // Above the page it stops short of the section buttons and the exit.
    reader->openNode(0);
    auto* label = widget<QLabel>("titleLabel");
    EXPECT_LE(label->geometry().right(), 584);
    EXPECT_LT(label->geometry().right(), widget<QWidget>("exit")->x());
    // The label ends in an ellipsis once the title is cut, and the tooltip keeps the whole text.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), title);
    // A printed page goes by its title.
    EXPECT_EQ(form.webBrowser->documentName(), title);

    // The course window's topic tree gets the shared tree back as it was.
    switchScreen(new SectionChooser(&form));
    // Objects queued with deleteLater are destroyed here and now, so the checks below see the tree
    // as it is after the old screen is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree->header()->stretchLastSection());
    EXPECT_EQ(tree->textElideMode(), Qt::ElideRight);
    EXPECT_TRUE(form.webBrowser->documentName().isEmpty());
}

}  // namespace
