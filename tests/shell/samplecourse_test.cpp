// The sample course holds every file the screens built so far open: each
// screen is shown on the built program folder, its buttons pressed and its
// hover looks asked for through the screens' own path builders, and nothing
// may be missing.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "platform/contentpaths.h"
#include "platform/helpviewer.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"
#include "shell/globals.h"
#include "shell/hoverpictures.h"
#include "shell/infoscreen.h"
#include "shell/introscreen.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/signinscreen.h"
#include "shell/soundplayerwindow.h"

using namespace tavolin;

namespace {

// The player and the message window are built on form.canvas(), so form has to be declared before
// them: members are built in order of declaration and destroyed in reverse.
class SampleCourseFiles : public ::testing::Test {
  protected:
    // The folder has to be set before FormCreate, which builds the form on that content. The list
    // of pictures not loaded outlives a fixture, so it is emptied first; otherwise one test's
    // misses would fail the next.
    void SetUp() override {
        ContentPaths::setCurrent(QStringLiteral(TAVOLIN_SAMPLE_COURSE));
        globals().programFolder = QStringLiteral(TAVOLIN_SAMPLE_COURSE);
        forgetPicturesNotLoaded();
        form.FormCreate();
        form.showOnScreen(true);
        setMessageWindow(&messages);
    }
    // The window is a member of the fixture, so the shared pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { setMessageWindow(nullptr); }

    // Presses (without releasing) every picture button on the canvas, so
    // each shows its held-down look.
    void pressButtons() {
        // The search goes through all descendants of the canvas, including widgets that are hidden
        // at the moment; those are skipped, so a screen with several modes needs one call for each
        // mode.
        for (PictureButton* button : form.canvas()->findChildren<PictureButton*>()) {
            if (button->isVisible()) QTest::mousePress(button, Qt::LeftButton, {}, QPoint(1, 1));
        }
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on to its remaining
    // checks.
    static void expectHelpPage(const QString& address) {
        const HelpAddress help = parseHelpAddress(address);
        ChmFile chm;
        ASSERT_TRUE(chm.open(contentFile(help.file))) << address.toStdString();
        EXPECT_TRUE(chm.read(help.page).has_value()) << address.toStdString();
    }

    MainWindow form;
    SoundPlayerWindow player{form.canvas()};
    MessageWindow messages{form.canvas()};
};

}  // namespace

TEST_F(SampleCourseFiles, MessageWindowAndPlayer) {
    for (int kind = 1; kind <= 3; ++kind) {
        // The presses are queued before showMessage is called, because they have to run from the
        // event loop while the window is up. reject() then closes it and the loop can go on to the
        // next kind.
        QTimer::singleShot(0, &messages, [this] {
            QTest::mousePress(messages.firstButton(), Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mousePress(messages.secondButton(), Qt::LeftButton, {}, QPoint(1, 1));
            messages.reject();
        });
        messages.showMessage("?", "", kind);
    }
    EXPECT_TRUE(picturesNotLoaded().isEmpty()) << picturesNotLoaded().join(", ").toStdString();
}

TEST_F(SampleCourseFiles, IntroScreen) {
    // No screen is switched to here: the buttons pressed below are those SetUp left on the canvas.
    for (int tag = 1; tag <= 4; ++tag)
        loadPicture(IntroAreaPicture::hoverPicture(tag));
    pressButtons();
    expectHelpPage(IntroScreen::helpAddress());
    EXPECT_TRUE(picturesNotLoaded().isEmpty()) << picturesNotLoaded().join(", ").toStdString();
}

TEST_F(SampleCourseFiles, SignInScreenInBothModes) {
    switchScreen(SignInScreen::create(&form));
    // create() can hand back something other than a sign-in screen, so the type is checked before
    // any button is looked up.
    ASSERT_NE(qobject_cast<SignInScreen*>(currentScreen()), nullptr)
        << "the sample register did not open";
    pressButtons();
    // The click changes which buttons are visible, so the second pressButtons reaches those the
    // first one skipped.
    QTest::mouseClick(form.canvas()->findChild<PictureButton*>("Register"), Qt::LeftButton, {},
                      QPoint(1, 1));
    pressButtons();
    EXPECT_TRUE(picturesNotLoaded().isEmpty()) << picturesNotLoaded().join(", ").toStdString();
}

TEST_F(SampleCourseFiles, SectionChooserWithEveryPart) {
    auto* chooser = new SectionChooser(&form);
    switchScreen(chooser);
    // Both looks of 12 pictures are loaded, 24 in all, without moving the mouse over any of them.
    for (int tag = 1; tag <= 12; ++tag) {
        loadPicture(chooser->pictureOf(tag, true));
        loadPicture(chooser->pictureOf(tag, false));
    }
    for (int part = 1; part <= 3; ++part) {
        QTest::mouseClick(
            form.canvas()->findChild<ChooserPicture*>(QStringLiteral("Part%1").arg(part)),
            Qt::LeftButton, {}, QPoint(1, 1));
    }
    expectHelpPage(SectionChooser::helpAddress());
    EXPECT_TRUE(picturesNotLoaded().isEmpty()) << picturesNotLoaded().join(", ").toStdString();
}

TEST_F(SampleCourseFiles, InformationPagesOfEverySet) {
    for (int set = 1; set <= 3; ++set) {
        switchScreen(new InfoScreen(&form, set));
        pressButtons();
        // The number of items differs by set and comes from the layout, so an item added there is
        // covered here too.
        for (int item = 1; item <= InfoScreen::layoutOf(set).items; ++item) {
            for (int look = 0; look <= 2; ++look)
                loadPicture(InfoItemPicture::picture(look, set, item));
            const QString page = InfoScreen::pageAddress(globals().programFolder, set, item);
            EXPECT_FALSE(contentFile(QUrl(page).toLocalFile()).isEmpty()) << page.toStdString();
        }
        expectHelpPage(InfoScreen::helpAddress(set));
    }
    EXPECT_TRUE(picturesNotLoaded().isEmpty()) << picturesNotLoaded().join(", ").toStdString();
}

// The picture quiz plays one of six sounds for a right answer and one of six
// for a wrong one; the word games one of the first four of each.
TEST_F(SampleCourseFiles, EveryVerdictSoundOfTheGamesAndQuizzes) {
    // Two folders of six make 12 files, from ./sound/ex/2/1.mp3 to ./sound/ex/5/6.mp3. The size is
    // checked as well, so an empty file counts as missing.
    for (const char* verdict : {"2", "5"}) {
        for (int k = 1; k <= 6; ++k) {
            const QString sound = QStringLiteral("./sound/ex/%1/%2.mp3").arg(verdict).arg(k);
            const QFileInfo file(contentFile(sound));
            EXPECT_TRUE(file.isFile() && file.size() > 0) << sound.toStdString();
        }
    }
}
