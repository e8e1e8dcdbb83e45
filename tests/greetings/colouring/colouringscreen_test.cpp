// The colouring game on a real main window, with small outlines of its own.

#include "greetings/colouring/colouringscreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTest>

#include "greetings/colouring/palette.h"
#include "platform/contentpaths.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Paints in the colouring game with simulated mouse events and checks the drawing in memory, the
// picture on screen and the saved files. SetUp writes one outline per season before it builds the
// screen. Tests give points in drawing coordinates; onScreen() moves them to the surface, pixel()
// reads the stored drawing and shown() reads what the surface really paints. The same two closed
// boxes in each season let a test tell a filled region from its untouched neighbours.
constexpr QRgb kRed = 0xffff0000;    // palette colour 6
constexpr QRgb kGreen = 0xff009900;  // palette colour 12

// Each season's outline: a closed box at 100..199 x 100..199 of the picture
// and a second one at 300..399 x 100..199.
QImage outline() {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen puts the lines at 100 and 200, so the inside runs from 101 to 199.
    painter.drawRect(100, 100, 100, 100);
    painter.drawRect(300, 100, 100, 100);
    return image;
}

// Keeps the folder, window and screen of one test together. The screen is deleted in TearDown,
// before the form it was built on; if SetUp stopped early the pointer is null and delete does
// nothing.
class ColouringScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int season = 1; season <= 4; ++season)
            outline().save(folder.write(QStringLiteral("images/games/p1/%1.bmp").arg(season)),
                           "BMP");
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        form.FormCreate();
        form.showOnScreen(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        game = new ColouringScreen(&form, nullptr);
    }
    void TearDown() override { delete game; }

    // A point of the drawing in the surface's (the canvas's) coordinates.
    static QPoint onScreen(int x, int y) { return QPoint(75 + x, 100 + y); }

    QRgb pixel(int x, int y) const { return game->pictures().drawing().pixel(x, y); }
    // Grabbing the surface renders it, so this also notices a fill that changed the drawing but
    // did not reach the screen.
    QRgb shown(int x, int y) const {
        return game->surface()->grab().toImage().pixel(onScreen(x, y));
    }

    testutil::TempFolder folder;
    MainWindow form;
    ColouringScreen* game = nullptr;
};

}  // namespace

TEST_F(ColouringScreenTest, APressWithTheLeftButtonFillsTheRegionWithTheChosenColour) {
    game->chooseColour(6);
    QTest::mousePress(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    QTest::mouseRelease(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    EXPECT_EQ(pixel(150, 150), kRed);
    // This is the inner corner next to the left and bottom lines, so the fill must reach right up
    // to the outline.
    EXPECT_EQ(pixel(101, 199), kRed);
    EXPECT_EQ(pixel(350, 150), 0xffffffff);  // the other box
    EXPECT_EQ(pixel(50, 50), 0xffffffff);    // outside both
    EXPECT_EQ(shown(150, 150), kRed);
}

TEST_F(ColouringScreenTest, OtherButtonsKeysAndTheAreaEdgePaintNothing) {
    game->chooseColour(6);
    QTest::mousePress(game->surface(), Qt::RightButton, {}, onScreen(150, 150));
    QTest::mouseRelease(game->surface(), Qt::RightButton, {}, onScreen(150, 150));
    // Even the left button paints nothing while Shift or Control is held.
    QTest::mousePress(game->surface(), Qt::LeftButton, Qt::ShiftModifier, onScreen(150, 150));
    QTest::mouseRelease(game->surface(), Qt::LeftButton, Qt::ShiftModifier, onScreen(150, 150));
    QTest::mousePress(game->surface(), Qt::LeftButton, Qt::ControlModifier, onScreen(150, 150));
    QTest::mouseRelease(game->surface(), Qt::LeftButton, Qt::ControlModifier, onScreen(150, 150));
    EXPECT_EQ(pixel(150, 150), 0xffffffff);
    // exactly on the area's edge (x = 75, y = 100) and on the outline
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, QPoint(75, 150));
    // This surface point is (125, 0) in the drawing, on its top row; the click before it lands on
    // the left column at (0, 50).
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(100, 150));
    // Everything outside the boxes is one connected region, so a fill started by either edge click
    // would have recoloured both of these points.
    EXPECT_EQ(pixel(0, 50), 0xffffffff);
    EXPECT_EQ(pixel(50, 0), 0xffffffff);
    // The outline itself must stay black, or the boxes would no longer be closed.
    EXPECT_EQ(pixel(100, 150), 0xff000000);
}

TEST_F(ColouringScreenTest, DraggingWithTheLeftButtonFillsEveryRegionCrossed) {
    game->chooseColour(12);
    QTest::mousePress(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    // a move with the button held
    QMouseEvent move(QEvent::MouseMove, QPointF(onScreen(350, 150)), QPointF(onScreen(350, 150)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // In a move event the button that caused it is none, and the held buttons are given
    // separately. The event is therefore built by hand with the left one held, and sent at a point
    // inside the second box.
    QApplication::sendEvent(game->surface(), &move);
    QTest::mouseRelease(game->surface(), Qt::LeftButton, {}, onScreen(350, 150));
    EXPECT_EQ(pixel(150, 150), kGreen);
    EXPECT_EQ(pixel(350, 150), kGreen);
    // a move without a button paints nothing
    game->chooseColour(6);
    // Red is chosen first, so a fill by this move would show against the white background.
    QMouseEvent hover(QEvent::MouseMove, QPointF(onScreen(50, 50)), QPointF(onScreen(50, 50)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(game->surface(), &hover);
    EXPECT_EQ(pixel(50, 50), 0xffffffff);
}

TEST_F(ColouringScreenTest, EachSeasonKeepsItsColouringInMemoryOnly) {
    game->chooseColour(6);
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    game->showSeason(2);
    EXPECT_EQ(game->pictures().season(), 2);
    // The box filled in season 1 is white here, so the two seasons do not share a drawing.
    EXPECT_EQ(pixel(150, 150), 0xffffffff);
    game->chooseColour(12);
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(350, 150));
    game->showSeason(1);
    EXPECT_EQ(pixel(150, 150), kRed);
    EXPECT_EQ(shown(150, 150), kRed);
    // The green fill was made at this same point in season 2 and must not appear in season 1.
    EXPECT_EQ(pixel(350, 150), 0xffffffff);
    game->showSeason(2);
    EXPECT_EQ(pixel(350, 150), kGreen);
    // nothing of the colouring is written into the program folder
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        EXPECT_FALSE(files.next().contains(QStringLiteral("temp"), Qt::CaseInsensitive));
}

TEST_F(ColouringScreenTest, EraseAnsweredNoKeepsTheColouring) {
    game->chooseColour(6);
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    // The refusal must leave the drawing as it was, which the next check reads.
    EXPECT_FALSE(game->erase());  // no message window: the answer is "no"
    EXPECT_EQ(pixel(150, 150), kRed);
}

TEST_F(ColouringScreenTest, SavesAsBmpOrPngByTheNameChosen) {
    game->chooseColour(6);
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    QString error;
    struct Case {
        QString name, written;
        const char* format;
    };
    const QString dir = folder.mkdir(QStringLiteral("pupil"));
    // The ending picks the format whatever its case, and the typed name is kept. Without a known
    // ending, .bmp is added to the whole name, so d.jpg becomes d.jpg.bmp and holds a BMP.
    const Case cases[] = {{dir + "/a.png", dir + "/a.png", "png"},
                          {dir + "/b.BMP", dir + "/b.BMP", "bmp"},
                          {dir + "/c", dir + "/c.bmp", "bmp"},
                          {dir + "/d.jpg", dir + "/d.jpg.bmp", "bmp"}};
    for (const Case& c : cases) {
        // saveTo() returns the name really written, which can differ from the one asked for.
        EXPECT_EQ(game->saveTo(c.name, &error), c.written) << error.toStdString();
        QImageReader reader(c.written);
        // The format comes from the file just written, so a PNG stored under a BMP name would fail
        // here.
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.written.toStdString();
        const QImage saved = reader.read();
        ASSERT_EQ(saved.size(), QSize(640, 480));
        EXPECT_EQ(saved.pixel(150, 150), kRed);
    }
}

TEST_F(ColouringScreenTest, ASaveThatCannotBeWrittenKeepsThePicture) {
    game->chooseColour(6);
    QTest::mouseClick(game->surface(), Qt::LeftButton, {}, onScreen(150, 150));
    QString error;
    // No folder can be created under /proc on Linux, so the write fails whatever rights the test
    // has. An empty name reports the failure and error holds the reason.
    EXPECT_TRUE(game->saveTo(QStringLiteral("/proc/no-such-folder/a.png"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The callback stands in for the file dialog, which would otherwise wait for a user.
    game->setFileNameAsker([] { return QStringLiteral("/proc/no-such-folder/a.png"); });
    game->save();  // tells the pupil (no message window here) and goes on
    EXPECT_EQ(pixel(150, 150), kRed);
}

TEST(ColouringPalette, EighteenNamedColoursWithANonOutlineBlack) {
    const auto& palette = colouringPalette();
    ASSERT_EQ(palette.size(), 18);
    EXPECT_EQ(palette[0].name, QStringLiteral("Сагаан"));
    EXPECT_EQ(palette[12].name, QStringLiteral("Маргадай үнгэ"));
    // One step of red keeps this colour apart from pure black, which the fill takes as outline. A
    // region painted with it can be painted over again.
    EXPECT_EQ(palette[17].rgb, qRgb(1, 0, 0));
    EXPECT_EQ(seasonName(4), QStringLiteral("Үбэл"));
}
