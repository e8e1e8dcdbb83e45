/*
 * Checks the message window's answers, the looks and places of its buttons, its position, and its
 * button texts when pictures are missing. The fixture writes button pictures to a temporary
 * folder, makes that the current content folder and shows a stage whose canvas the windows are
 * built on. Because showMessage blocks in a modal loop, the fixture's tests hand their steps to a
 * helper that queues them to run inside that loop. Those steps must close the window, or the call
 * would not return. The last test needs no stage and covers the global entry point with no window
 * set.
 */
#include "shell/messagewindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

class MessageWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Writes eight pictures, btn0_1 to btn1_4. The first number is the look, 0 at rest and 1
        // held down, and the second is the button's tag. Each gets its own colour: tag 2 held down
        // is (80, 100, 0).
        for (int tag = 1; tag <= 4; ++tag) {
            for (int look = 0; look <= 1; ++look) {
                QImage image(85, 33, QImage::Format_RGB32);
                image.fill(QColor(tag * 40, look * 100, 0));
                image.save(
                    folder.write(QStringLiteral("images/wnd/btn%1_%2.bmp").arg(look).arg(tag)),
                    "BMP");
            }
        }
        ContentPaths::setCurrent(folder.path());
        stage.move(0, 0);
        stage.show();
    }

    // Runs `action` against the shown window once its modal loop is running.
    int answer(MessageWindow& window, const QString& text, const QString& caption, int kind,
               std::function<void(MessageWindow&)> action) {
        // Queued before showMessage is called, the zero timer can fire only once the modal loop
        // handles events. The action is copied into the lambda, and the window is only referred to
        // because it outlives the blocking call.
        QTimer::singleShot(0, &window, [&window, action] { action(window); });
        return window.showMessage(text, caption, kind);
    }

    // A full press and release at a point inside the button; a press alone gives no answer.
    static void release(PictureButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    testutil::TempFolder folder;
    Stage stage;
};

}  // namespace

// One window serves all the calls, so an answer must not linger from one message to the next: 2 is
// followed by 1 and later by 2 again.
TEST_F(MessageWindowTest, AnswersFollowTheButtonReleasedOn) {
    MessageWindow window(stage.canvas());
    EXPECT_EQ(answer(window, "?", "", 3, [](MessageWindow& w) { release(w.secondButton()); }), 2);
    EXPECT_EQ(answer(window, "?", "", 3, [](MessageWindow& w) { release(w.firstButton()); }), 1);
    EXPECT_EQ(answer(window, "!", "", 1, [](MessageWindow& w) { release(w.firstButton()); }), 1);
    EXPECT_EQ(answer(window, "?", "", 2, [](MessageWindow& w) { release(w.secondButton()); }), 2);
    // Closed in any other way: the second answer.
    EXPECT_EQ(
        answer(window, "?", "", 3, [](MessageWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }),
        2);
}

// The steps depend on their order, since all six run on one window that remembers its layout.
// Kinds with two buttons put the first at x 100, the single button of kind 1 stands at 150, and
// the unlisted kind 7 is laid out like kind 2.
TEST_F(MessageWindowTest, ButtonsTakeTheLooksAndPlacesOfEachKind) {
    MessageWindow window(stage.canvas());
    struct Step {
        int kind;
        QPoint first;
        bool secondShown;
        const char* firstLook;
        const char* secondLook;
    };
    // Kind 2 keeps the top the previous call left: 80 after kind 1, 85 after kind 3.
    const Step steps[] = {
        {1, {150, 80}, false, "./images/wnd/btn0_1.bmp", nullptr},
        {2, {100, 80}, true, "./images/wnd/btn0_1.bmp", "./images/wnd/btn0_2.bmp"},
        {3, {100, 85}, true, "./images/wnd/btn0_3.bmp", "./images/wnd/btn0_4.bmp"},
        {2, {100, 85}, true, "./images/wnd/btn0_1.bmp", "./images/wnd/btn0_2.bmp"},
        {7, {100, 85}, true, "./images/wnd/btn0_1.bmp", "./images/wnd/btn0_2.bmp"},
        {1, {150, 80}, false, "./images/wnd/btn0_1.bmp", nullptr},
    };
    for (const Step& s : steps) {
        QPoint first;
        bool secondShown = false;
        QString firstLook, secondLook;
        // The values are read while the window is still open: after reject() it is hidden, and
        // isVisible() would be false for both buttons.
        answer(window, "x", "", s.kind, [&](MessageWindow& w) {
            first = w.firstButton()->pos();
            secondShown = w.secondButton()->isVisible();
            firstLook = w.firstButton()->pictureFile();
            secondLook = w.secondButton()->pictureFile();
            w.reject();
        });
        EXPECT_EQ(first, s.first) << "kind " << s.kind;
        EXPECT_EQ(secondShown, s.secondShown) << "kind " << s.kind;
        EXPECT_EQ(firstLook, s.firstLook) << "kind " << s.kind;
        // Kind 1 hides the second button, so its picture is not compared there.
        if (s.secondLook) {
            EXPECT_EQ(secondLook, s.secondLook) << "kind " << s.kind;
        }
    }
}

TEST_F(MessageWindowTest, HeldDownLookWhilePressed) {
    MessageWindow window(stage.canvas());
    QString held;
    answer(window, "x", "", 3, [&](MessageWindow& w) {
        // Presses without a release, so the window is still open and the held-down picture can be
        // read; reject() then ends the loop.
        QTest::mousePress(w.firstButton(), Qt::LeftButton, {}, QPoint(5, 5));
        held = w.firstButton()->pictureFile();
        w.reject();
    });
    EXPECT_EQ(held, "./images/wnd/btn1_3.bmp");
}

TEST_F(MessageWindowTest, ShowsTextAndCaptionCentredOnTheCanvas) {
    // Moves the stage off the origin, so a window placed in canvas coordinates without mapping
    // them to the screen would fail.
    stage.move(100, 50);
    MessageWindow window(stage.canvas());
    QString memo, caption;
    QPoint where;
    answer(window, "line one\nline two", "", 1, [&](MessageWindow& w) {
        memo = w.findChild<QTextEdit*>("Memo1")->toPlainText();
        caption = w.findChild<QLabel*>("Label1")->text();
        where = w.pos();
        w.accept();
    });
    EXPECT_EQ(memo, "line one\nline two");
    EXPECT_TRUE(caption.isEmpty());
    // A window of 384 by 127 on a canvas of 800 by 600 belongs at (208, 236): the height leaves
    // 473, and integer division drops the half.
    EXPECT_EQ(where, stage.canvas()->mapToGlobal(QPoint((800 - 384) / 2, (600 - 127) / 2)));
}

TEST_F(MessageWindowTest, MissingButtonPicturesLeaveButtonsWithText) {
    testutil::TempFolder empty;
    // Replaces the fixture's folder with an empty one before the window is built, so no button
    // picture can be found from the start.
    ContentPaths::setCurrent(empty.path());
    MessageWindow window(stage.canvas());
    QString yes, no;
    answer(window, "?", "", 3, [&](MessageWindow& w) {
        yes = w.firstButton()->text();
        no = w.secondButton()->text();
        release(w.firstButton());
    });
    EXPECT_EQ(yes, QString::fromUtf8("Тиимэ"));
    EXPECT_EQ(no, QString::fromUtf8("Үгы"));
}

TEST(ShowMsgWnd, WithoutAWindowAnswersNo) {
    // With no window set there is nobody to ask, and the call gives 2, the same answer as the
    // second button or Escape.
    setMessageWindow(nullptr);
    EXPECT_EQ(ShowMsgWnd("?", "", 3), 2);
}
