// The entry screens on a real main window, with a small program folder of
// their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "platform/contentpaths.h"
#include "shell/globals.h"
#include "shell/hoverpictures.h"
#include "shell/infoscreen.h"
#include "shell/introscreen.h"
#include "shell/mainwindow.h"
#include "shell/sectionchooser.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Prepares the pictures and the form but does not show the window. Showing is left to show(), so
// that a test can look at the form before its first frame.
class EntryScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int tag = 1; tag <= 4; ++tag) {
            picture(QStringLiteral("images/first/item0_%1.bmp").arg(tag));
            picture(QStringLiteral("images/first/item1_%1.bmp").arg(tag));
        }
        // Chooser pictures come in two looks, _1 for the chosen part and _2 for the part at rest.
        for (int i = 1; i <= 9; ++i) {
            picture(QStringLiteral("images/1part/buttons/%1_1.bmp").arg(i));
            picture(QStringLiteral("images/1part/buttons/%1_2.bmp").arg(i));
        }
        // Only set 3 gets item pictures, since it is the only set whose item looks are checked
        // here.
        for (int item = 1; item <= 10; ++item) {
            for (int look = 0; look <= 2; ++look)
                picture(QStringLiteral("images/info/btn%1_3_%2.bmp").arg(look).arg(item));
        }
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        // The folder has to be current by now, because FormCreate already builds the intro screen
        // with its pictures. The mode passed in decides whether the shared controls are built at
        // once or later.
        form.FormCreate(sharedControls);
    }

    void show() {
        form.showOnScreen(true);
        // The pointer tests go through the window's handle, and that needs a window that is really
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // A plain 8 by 8 image is enough, as the tests compare file names and not what is drawn.
    void picture(const QString& relative) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(folder.write(relative), "BMP");
    }

    template <typename T>
    T* widget(const QString& name) {
        return form.canvas()->findChild<T*>(name);
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }

    // A derived fixture may change this in its constructor, which runs before SetUp reads it. The
    // folder is declared before the form so that it is removed only after the form is gone.
    MainWindow::SharedControls sharedControls = MainWindow::SharedControls::Now;
    testutil::TempFolder folder;
    MainWindow form;
};

class ScreensTest : public EntryScreens {
  protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base one must be called here, and
        // before show(), which needs the finished form.
        EntryScreens::SetUp();
        show();
    }
};

// The program's own start: the controls the intro does not show come later.
class LaterControlsTest : public EntryScreens {
  protected:
    // Set in the constructor because the base SetUp already passes the value to FormCreate;
    // setting it after that would come too late.
    LaterControlsTest() { sharedControls = MainWindow::SharedControls::AfterFirstFrame; }

    // Counts as built only when all three controls are there.
    bool controlsBuilt() const { return form.RichEdit1 && form.TreeView1 && form.webBrowser; }
};

}  // namespace

TEST_F(LaterControlsTest, TheIntroComesFirstAndTheSharedControlsJustAfterItsFirstFrame) {
    EXPECT_NE(form.Image1, nullptr);
    EXPECT_NE(widget<IntroAreaPicture>("Area1"), nullptr);
    EXPECT_FALSE(controlsBuilt());
    show();
    // The controls arrive through the event loop, so the test waits for them and does not expect
    // them as soon as show() returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return controlsBuilt(); }));
}

TEST_F(LaterControlsTest, AClickBeforeTheFirstFrameFindsTheSharedControlsInPlace) {
    auto* area = widget<IntroAreaPicture>("Area1");
    ASSERT_NE(area, nullptr);
    // The form itself is never shown in this test, so no first frame can build the controls; only
    // the click can.
    form.resize(800, 600);
    area->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), area->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, {});
    // sendEvent returns after the event has been handled, so the controls must be there on the
    // next line without any waiting.
    QApplication::sendEvent(area, &press);
    EXPECT_TRUE(controlsBuilt());
}

TEST(InfoLayout, ItemsFollowTheSetSpacing) {
    struct Case {
        int set, item, top;
    };
    // The tops follow an even step in each set: 53 in set 1 (118 + 5 * 53 = 383), 50 in set 2 and
    // 44 in set 3. The tenth item of set 3 breaks the rule, standing 49 below the ninth at 494
    // where the even step would give 489.
    const Case cases[] = {{1, 1, 118}, {1, 6, 383}, {2, 1, 140}, {2, 6, 390},
                          {3, 1, 93},  {3, 9, 445}, {3, 10, 494}};
    for (const Case& c : cases)
        EXPECT_EQ(InfoScreen::itemTop(c.set, c.item), c.top) << c.set << "/" << c.item;
    EXPECT_EQ(InfoScreen::layoutOf(3).items, 10);
    EXPECT_EQ(InfoScreen::pageAddress("/school/tavolin", 3, 10),
              "file:///school/tavolin/data/inf/3/10/index.html");
    EXPECT_EQ(InfoScreen::helpAddress(2), "./help.chm::/guide/poz2.html");
}

TEST_F(ScreensTest, IntroAreaShowsItsHoverPictureWhileThePointerIsOverIt) {
    auto* area = widget<IntroAreaPicture>("Area3");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->pictureFile(), "./images/first/item0_3.bmp");
    // The move goes to the window and not to the widget, so Qt itself works out which widget the
    // pointer enters or leaves. The second point has to lie outside Area3 for the resting picture
    // to return.
    QTest::mouseMove(form.windowHandle(), area->mapTo(&form, QPoint(100, 100)));
    EXPECT_EQ(area->pictureFile(), "./images/first/item1_3.bmp");
    QTest::mouseMove(form.windowHandle(), QPoint(100, 100));
    EXPECT_EQ(area->pictureFile(), "./images/first/item0_3.bmp");
}

TEST_F(ScreensTest, IntroAreasLeadToTheirScreens) {
    struct Case {
        int area;
        int infoSet;  // 0: the sign-in (or the chooser when the register is missing)
    };
    // The areas and sets do not run in parallel: area 1 opens set 2 and area 2 opens set 1.
    for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{3, 3}}) {
        ScreenObject* next = IntroScreen::nextScreen(&form, c.area);
        auto* info = qobject_cast<InfoScreen*>(next);
        ASSERT_NE(info, nullptr) << c.area;
        EXPECT_EQ(form.canvas()->findChildren<InfoItemPicture*>().size(), c.infoSet == 3 ? 10 : 6);
        // The screen's items sit on the shared canvas, so it is deleted before the next round;
        // otherwise its items would be counted with those of the next screen.
        delete next;
    }
}

TEST_F(ScreensTest, InfoItemsTakeTheChosenLook) {
    InfoScreen info(&form, 3);
    auto items = form.canvas()->findChildren<InfoItemPicture*>();
    // Item numbers count from 1 and this list from 0, so item 10 is items[9]. The test relies on
    // the children coming back in item order.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[9]->y(), 494);
    info.chooseItem(2);
    // Choosing a second item must put the first one back: item 2 returns to its resting picture
    // and its own number as tag, while item 4 gets the chosen look and the special tag.
    info.chooseItem(4);
    EXPECT_EQ(items[1]->pictureFile(), "./images/info/btn0_3_2.bmp");
    EXPECT_EQ(items[1]->tag(), 2);
    EXPECT_EQ(items[3]->pictureFile(), "./images/info/btn2_3_4.bmp");
    EXPECT_EQ(items[3]->tag(), InfoItemPicture::kChosenTag);
    // Hovering the chosen item keeps the chosen look.
    QTest::mouseMove(form.windowHandle(), items[3]->mapTo(&form, QPoint(5, 5)));
    EXPECT_EQ(items[3]->pictureFile(), "./images/info/btn2_3_4.bmp");
    QTest::mouseMove(form.windowHandle(), items[5]->mapTo(&form, QPoint(5, 5)));
    EXPECT_EQ(items[3]->pictureFile(), "./images/info/btn2_3_4.bmp");
    EXPECT_EQ(items[5]->pictureFile(), "./images/info/btn1_3_6.bmp");
}

TEST_F(ScreensTest, ChooserShowsSubPartsOfTheChosenPart) {
    SectionChooser chooser(&form);
    auto* sub4 = widget<ChooserPicture>("SubPart4");
    auto* part1 = widget<ChooserPicture>("Part1");
    ASSERT_TRUE(sub4 && part1);

    // Before a part is chosen the sub-parts are inert.
    click(widget<ChooserPicture>("SubPart1"));
    EXPECT_EQ(chooser.selectedPart(), 0);
    // A tag of -1 marks a picture that does not react. Sub-parts have it until their part is
    // chosen, and a chosen part has it itself, so clicking it again does nothing.
    EXPECT_EQ(sub4->tag(), -1);

    click(part1);
    EXPECT_EQ(chooser.selectedPart(), 1);
    EXPECT_EQ(part1->tag(), -1);
    // File names are compared as plain strings, so the backslashes the chooser uses must match
    // exactly.
    EXPECT_EQ(part1->pictureFile(), ".\\images\\1part\\buttons\\1_1.bmp");
    EXPECT_EQ(sub4->tag(), 8);

    click(widget<ChooserPicture>("Part3"));
    // Part 3 has no fourth sub-part. isHidden() is used because it reports the widget's own hidden
    // state, whether or not its parents are visible.
    EXPECT_TRUE(sub4->isHidden());
    // The part that loses the choice gets its own number back as tag, which makes it clickable
    // again, along with its resting picture.
    EXPECT_EQ(part1->tag(), 1);
    EXPECT_EQ(part1->pictureFile(), ".\\images\\1part\\buttons\\1_2.bmp");

    click(part1);
    EXPECT_FALSE(sub4->isHidden());
    EXPECT_EQ(chooser.selectedPart(), 1);
    click(part1);  // the chosen part again: nothing changes
    EXPECT_EQ(part1->pictureFile(), ".\\images\\1part\\buttons\\1_1.bmp");
    EXPECT_EQ(widget<ChooserPicture>("Part3")->tag(), 3);
}

TEST_F(ScreensTest, GreetingsPartAfterTheGrammarPartLeavesTheSubPartsAtRest) {
    SectionChooser chooser(&form);
    click(widget<ChooserPicture>("Part1"));
    // Confirms that the sub-parts were active first, so the return to -1 below is a real change.
    EXPECT_EQ(widget<ChooserPicture>("SubPart2")->tag(), 8);
    // This program folder has no greetings screen registered: the chooser stays.
    click(widget<ChooserPicture>("Part4"));
    EXPECT_EQ(chooser.selectedPart(), 4);
    for (const char* name : {"SubPart1", "SubPart2", "SubPart3", "SubPart4"}) {
        auto* sub = widget<ChooserPicture>(name);
        EXPECT_EQ(sub->tag(), -1) << name;
        // All four sub-parts share one resting picture, which is why the expected name does not
        // depend on the sub-part.
        EXPECT_EQ(sub->pictureFile(), ".\\images\\1part\\buttons\\8_2.bmp") << name;
    }
}
