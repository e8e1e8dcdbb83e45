#include "platform/picturebutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "platform/contentpaths.h"
#include "platform/pictures.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Encodes in memory, so the fixture needs no picture files on disk beforehand. The buffer must be
// open for writing before save() can use it.
QByteArray pictureBytes(QColor colour, const char* format) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PictureButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("images/b0.bmp", pictureBytes(Qt::red, "BMP"));
        folder.write("images/b1.bmp", pictureBytes(Qt::blue, "BMP"));
        folder.write("images/b3.jpg", pictureBytes(Qt::gray, "JPG"));
        folder.write("images/b2.bmp", pictureBytes(Qt::green, "BMP"));
        // The current folder is shared state outside the fixture, so it is set again for every
        // test, each of which has its own temporary folder.
        ContentPaths::setCurrent(folder.path());
    }
    testutil::TempFolder folder;
};

}  // namespace

TEST_F(PictureButtonTest, LoadsPicturesWithGuardedFailures) {
    QString error;
    // The file on disk is b0.bmp, so this passes only if the lookup ignores case.
    EXPECT_FALSE(loadPicture("./images/B0.BMP", &error).isNull());
    EXPECT_FALSE(loadPicture("./images/b3.jpg").isNull());
    EXPECT_TRUE(loadPicture("./images/none.bmp", &error).isNull());
    EXPECT_TRUE(error.contains("none.bmp"));
    // The text starts with the BMP signature "BM", so the file exists and looks like a bitmap, yet
    // decoding has to fail. error still holds the text about none.bmp, so finding broken.bmp in it
    // proves that it was rewritten.
    folder.write("images/broken.bmp", "BM not really a picture");
    EXPECT_TRUE(loadPicture("./images/broken.bmp", &error).isNull());
    EXPECT_TRUE(error.contains("broken.bmp"));
}

TEST_F(PictureButtonTest, ReadsGifPictures) {
    // The smallest GIF: one white pixel.
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    folder.write("images/dot.gif", gif);
    const QPixmap pixmap = loadPicture("./images/DOT.gif");
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(1, 1));
}

TEST_F(PictureButtonTest, ShowsEachLookAndActsOnRelease) {
    PictureButton button;
    button.resize(20, 10);
    // The first look is shown at rest, the second while pressed and the third while disabled, as
    // the checks below show.
    button.setLooks("./images/b0.bmp", "./images/b1.bmp", "./images/b3.jpg", "./images/b2.bmp");
    button.show();
    EXPECT_EQ(button.pictureFile(), "./images/b0.bmp");

    QSignalSpy released(&button, &PictureButton::released);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.pictureFile(), "./images/b1.bmp");
    EXPECT_EQ(released.count(), 0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(released.count(), 1);

    button.setEnabled(false);
    EXPECT_EQ(button.pictureFile(), "./images/b3.jpg");
    button.setEnabled(true);
    EXPECT_EQ(button.pictureFile(), "./images/b0.bmp");
}

// The pointer passing over a disabled button leaves its disabled look.
TEST_F(PictureButtonTest, ADisabledButtonKeepsItsLookUnderThePointer) {
    for (const char* hover : {"", "./images/b2.bmp"}) {
        PictureButton button;
        button.resize(20, 10);
        button.setLooks("./images/b0.bmp", "./images/b1.bmp", "./images/b3.jpg", hover);
        button.show();
        button.setEnabled(false);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        EXPECT_EQ(button.pictureFile(), "./images/b3.jpg") << hover;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        EXPECT_EQ(button.pictureFile(), "./images/b3.jpg") << hover;
    }
}

TEST_F(PictureButtonTest, ReleaseOutsideStillActsAfterAPressOnIt) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new PictureButton(&window);
    button->setGeometry(10, 10, 20, 10);
    button->setLooks("./images/b0.bmp", "./images/b1.bmp");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy released(button, &PictureButton::released);
    // Through the window, as real mouse input arrives: the press grabs the mouse.
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, QPoint(15, 15));
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, QPoint(150, 80));
    ASSERT_EQ(released.count(), 1);
    // The signal's first argument is the mouse button, so a right click can be told from a left
    // one.
    EXPECT_EQ(released.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(button->pictureFile(), "./images/b0.bmp");
}

TEST_F(PictureButtonTest, MissingLookKeepsTheLastPicture) {
    PictureButton button;
    button.setLooks("./images/b0.bmp", "./images/missing.bmp");
    // The press asks for a look whose file does not exist: both the reported name and the pixmap
    // must stay those of b0.bmp, not become empty.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(button.pictureFile(), "./images/b0.bmp");
    EXPECT_FALSE(button.pixmap().isNull());
}

// A disabled button shows its own disabled picture in its own colours, not a
// square greyed by the style.
TEST_F(PictureButtonTest, ADisabledLookIsDrawnInItsOwnColours) {
    folder.write("images/cream.bmp", pictureBytes(QColor(0xff, 0xf3, 0xe0), "BMP"));
    PictureButton parent;
    parent.resize(40, 20);
    auto* button = new PictureButton(&parent);
    button->setGeometry(0, 0, 20, 10);
    button->setLooks("./images/b0.bmp", "./images/b1.bmp", "./images/cream.bmp");
    for (QWidget* disabled : {static_cast<QWidget*>(button), static_cast<QWidget*>(&parent)}) {
        button->setEnabled(true);
        parent.setEnabled(true);
        disabled->setEnabled(false);
        EXPECT_EQ(button->pictureFile(), "./images/cream.bmp");
        const QImage drawn = button->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(5, 5), QColor(0xff, 0xf3, 0xe0));
        EXPECT_EQ(drawn.pixelColor(19, 9), QColor(0xff, 0xf3, 0xe0));
    }
}
