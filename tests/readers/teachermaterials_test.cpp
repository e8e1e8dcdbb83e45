// The teacher materials on a real main window with a small program folder:
// lists, headings, pages, the slide of the page over the list, damaged files.

#include "readers/teachermaterials.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/textcodec.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Takes the value out of encode's result without a check, so the texts passed in must hold only
// characters that text::encode can write.
QByteArray cp1251(const QString& text) {
    return *text::encode(text);
}

// Each test gets its own folder and window, then calls open() to put the materials screen on that
// window. The folder is declared before the form, so it is destroyed after it and the files
// outlast the window that reads them.
class TeacherMaterialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("data/teach/prog.sav",
                     cp1251("Хэлэн\r\nЛитература 5-7\r\nЛитература 8-9\r\n"));
        folder.write("data/teach/sygl.sav", cp1251("Авиа\r\nПадеж\r\nҮльгэр\r\n"));
        // Numbers only two headings although the list has three titles, and the heading texts
        // differ from the list's titles, so a test can tell which file a shown title came from.
        folder.write("data/teach/inf/sygl.sav",
                     cp1251("Хэшээлэй түсэбүүд\r\n1. Фонетикэ\r\nХэшээл 1\r\n"
                            "2. Морфологи. 6 класс\r\nХэшээл 2: падеж\r\n"));
        // Only page 2 of this section and page 1 of section 1 get a file; opening another page is
        // how the tests reach the missing-page text.
        folder.write("data/teach/sygl/2.htm",
                     cp1251("<html><body><p>Падежэй хэшээл</p></body></html>"));
        folder.write("data/teach/prog/1.htm", cp1251("<html><body><p>Программа</p></body></html>"));
        // Section 3 has a list but no headings file and no pages.
        folder.write("data/teach/hash.sav", cp1251("Заабари\r\n"));
        // Both the content paths and the global program folder have to point at the folder before
        // FormCreate and before a section is shown, or files would be looked for elsewhere.
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        form.FormCreate();
        form.showOnScreen(true);
        // The tests check isVisible(), which is true only when the top-level window is shown as
        // well.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // The order counts: the screen becomes the current one first, then the section is chosen, and
    // ShowSection loads the list of that section. Pending events are handled before the test looks
    // at the widgets.
    void open(int section) {
        materials = new TeacherMaterials(&form);
        switchScreen(materials);
        materials->setSection(section);
        materials->ShowSection();
        QCoreApplication::processEvents();
    }

    // Looks the widget up by object name on each call and gives null when there is none, so the
    // helpers below need a screen opened by open() first.
    template <typename T>
    T* widget(const QString& name) {
        return form.canvas()->findChild<T*>(name);
    }

    QString title() { return widget<QLabel>("titleLabel")->text(); }
    QString subtitle() { return widget<QLabel>("subtitleLabel")->text(); }
    QListWidget* list() { return widget<QListWidget>("titleList"); }

    void slideAndWait() {
        // The spy is made before slide() so that the finishing signal cannot be missed. A failed
        // ASSERT leaves only this helper, and the calling test goes on to its own checks.
        QSignalSpy done(materials, &TeacherMaterials::slideFinished);
        materials->slide();
        ASSERT_TRUE(done.wait(3000));
    }

    testutil::TempFolder folder;
    MainWindow form;
    TeacherMaterials* materials = nullptr;
};

TEST_F(TeacherMaterialsTest, SectionsTwoAndThreeTakeTheirHeadingsFromTheHeadingsFile) {
    open(2);
    EXPECT_EQ(materials->titles(), QStringList({"Авиа", "Падеж", "Үльгэр"}));
    EXPECT_EQ(materials->mode(), 1);
    EXPECT_FALSE(widget<PictureButton>("print")->isEnabled());
    EXPECT_EQ(materials->hideState(), TeacherMaterials::HideDisabled);

    // Rows count from 0, so row 1 with the Return key opens page 2.
    list()->setCurrentRow(1);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(materials->mode(), 2);
    // The list calls this page "Падеж", so this text can only come from the headings file. From
    // "2. Морфологи. 6 класс" only the leading number goes; the dot inside the title stays.
    EXPECT_EQ(title(), "Морфологи. 6 класс");
    EXPECT_EQ(subtitle(), "Хэшээл 2: падеж");
    EXPECT_TRUE(form.webBrowser->isVisible());
    EXPECT_EQ(form.webBrowser->currentUrl(),
              QUrl::fromLocalFile(folder.path() + "/data/teach/sygl/2.htm"));
    EXPECT_TRUE(widget<PictureButton>("print")->isEnabled());
    EXPECT_EQ(materials->hideState(), TeacherMaterials::ListShown);
}

TEST_F(TeacherMaterialsTest, LongHeadingsStopShortOfTheButtonsAndThePageIsPrintedByItsTitle) {
    const QString longTitle = QString::fromUtf8(
        "Морфологи. 6 класс. Нэрэ үгын падежнүүд, тэдэнэй удха ба хэрэглээн, "
        "жэшээнүүд, дасхалнууд болон гэрэй даабаринууд");
    folder.write("data/teach/inf/sygl.sav",
                 cp1251("Хэшээлэй түсэбүүд\r\n1. Фонетикэ\r\nХэшээл 1\r\n2. " + longTitle + "\r\n" +
                        longTitle + "\r\n"));
    open(2);
    materials->openPage(2);
    for (const char* name : {"titleLabel", "subtitleLabel"}) {
        auto* label = widget<QLabel>(name);
        EXPECT_LE(label->geometry().right(), TeacherMaterials::kPageWidth) << name;
        EXPECT_LT(label->geometry().right(), widget<QWidget>("exit")->x()) << name;
        EXPECT_TRUE(longTitle.startsWith(label->text().chopped(1))) << name;
        EXPECT_EQ(label->toolTip(), longTitle) << name;
    }
    EXPECT_EQ(form.webBrowser->documentName(), "Падеж");
}

// Section 1 does without a headings file: page 1 takes one fixed title and later pages the other,
// with no subtitle.
TEST_F(TeacherMaterialsTest, SectionOneHeadsItsFirstTitleApart) {
    open(1);
    materials->openPage(1);
    EXPECT_EQ(title(), "Буряад хэлэн (5-9 классуд)");
    EXPECT_TRUE(form.webBrowser->pageText().contains("Программа"));
    materials->openPage(3);
    EXPECT_EQ(title(), "Буряад литература (5-11 классуд)");
    EXPECT_TRUE(subtitle().isEmpty());
    // A page that is not there: the teacher's own missing page, never a blank.
    EXPECT_TRUE(form.webBrowser->pageText().contains("Энэ хуудаһан олдоогүй"));
}

TEST_F(TeacherMaterialsTest, AMissingHeadingsFileIsNamedAndThePageStillOpens) {
    open(3);
    materials->openPage(1);
    const auto messages = form.findChildren<QMessageBox*>("FileMessage");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(testutil::inCourseWords(messages.first()->text(), "data/teach/inf/hash.sav"));
    EXPECT_TRUE(messages.first()->informativeText().isEmpty());
    EXPECT_EQ(title(), "Заабари");  // the list's title stands in
    EXPECT_EQ(materials->mode(), 2);
    EXPECT_TRUE(form.webBrowser->isVisible());
}

TEST_F(TeacherMaterialsTest, AMissingListIsNamedAndLeavesAnEmptyList) {
    QFile::remove(folder.path() + "/data/teach/hash.sav");
    open(3);
    EXPECT_EQ(list()->count(), 0);
    const auto messages = form.findChildren<QMessageBox*>("FileMessage");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(testutil::inCourseWords(messages.first()->text(), "data/teach/hash.sav"));
    materials->openSelected();
    EXPECT_EQ(materials->mode(), 1);
    materials->switchSection(2);
    EXPECT_EQ(list()->count(), 3);
}

TEST_F(TeacherMaterialsTest, ThePageSlidesOverTheListAndBackWithoutBlocking) {
    open(2);
    materials->openPage(2);
    // 550 is the page's width beside the list and 800 its width when it covers the list. The first
    // step adds 10, which gives the 560 checked below.
    EXPECT_EQ(form.webBrowser->width(), 550);
    QSignalSpy done(materials, &TeacherMaterials::slideFinished);
    materials->slide();
    // The first step is taken at once; the rest follow on the event loop.
    EXPECT_TRUE(materials->sliding());
    EXPECT_EQ(form.webBrowser->width(), 560);
    materials->slide();  // a second press while sliding is ignored
    ASSERT_TRUE(done.wait(3000));
    // Exactly one finishing signal shows that the second press neither started another slide nor
    // queued one.
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(materials->sliding());
    EXPECT_EQ(form.webBrowser->width(), 800);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(materials->hideState(), TeacherMaterials::ListHidden);

    // The same call slides the other way once the list is hidden; hideState tells which way comes
    // next.
    slideAndWait();
    EXPECT_EQ(form.webBrowser->width(), 550);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(materials->hideState(), TeacherMaterials::ListShown);
}

TEST_F(TeacherMaterialsTest, SwitchingSectionsBringsASlidListBackAtItsNormalSize) {
    open(2);
    materials->openPage(2);
    slideAndWait();
    // Makes sure the list really is hidden, or the checks after the switch would prove nothing.
    ASSERT_FALSE(list()->isVisible());
    materials->switchSection(1);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(form.webBrowser->width(), 550);
    EXPECT_FALSE(form.webBrowser->isVisible());
    EXPECT_EQ(materials->mode(), 1);
    EXPECT_EQ(materials->hideState(), TeacherMaterials::HideDisabled);
    EXPECT_TRUE(title().isEmpty());
    EXPECT_TRUE(subtitle().isEmpty());
    EXPECT_EQ(materials->titles().size(), 3);
    // Opening a page after the switch gives ListShown, so the earlier hidden state is not carried
    // over.
    materials->openPage(1);
    EXPECT_EQ(materials->hideState(), TeacherMaterials::ListShown);
}

TEST_F(TeacherMaterialsTest, SwitchingSectionsInTheMiddleOfASlideStopsIt) {
    open(2);
    materials->openPage(2);
    materials->slide();
    QTest::qWait(100);
    // Guards the timing: if the slide had ended within the 100 ms, the switch would not be
    // stopping anything.
    ASSERT_TRUE(materials->sliding());
    materials->switchSection(3);
    EXPECT_FALSE(materials->sliding());
    // Gives a leftover timer step the time to fire; one that still ran would widen the page beyond
    // 550.
    QTest::qWait(200);
    EXPECT_EQ(form.webBrowser->width(), 550);
    EXPECT_TRUE(list()->isVisible());
}

}  // namespace
