/*
 * Drives the result dialog and the ShowVerdict function that fills it, using real Qt mouse events
 * on a visible stage. The fixture points the content folder at a temporary one with a few
 * generated pictures before a test builds its dialog on the stage's canvas. The tests then open
 * the dialog modally or modelessly, drag it, press OK, and check that closing leaves it empty for
 * the next result. The verdict tests pass a fixed answer in place of the random source, so that
 * the text, label position, font size and sound file for a grade can be compared exactly.
 */
#include "course/resultdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "course/showverdict.h"
#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"
#include "shell/soundplayerwindow.h"
#include "support/soundfiles.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

class ResultDialogTest : public ::testing::Test {
  protected:
    // Writes just these three pictures. The test for an unreadable grade picture depends on there
    // being no 3.bmp here, so adding one would break it.
    void SetUp() override {
        for (const char* name : {"btn0", "btn1", "4"}) {
            QImage image(45, 22, QImage::Format_RGB32);
            image.fill(Qt::blue);
            image.save(folder.write(QStringLiteral("images/viewres/%1.bmp").arg(name)), "BMP");
        }
        ContentPaths::setCurrent(folder.path());
        stage.move(0, 0);
        stage.show();
    }

    // Sends a mouse event to `widget` the way the window system would: an
    // event a disabled control does not take goes on to its parents.
    static void sendMouse(QWidget* widget, QEvent::Type type, QPoint local,
                          Qt::MouseButtons buttons) {
        // The global position is worked out from where the widget is at this moment. Once a drag
        // has moved the dialog, the same local point therefore maps to a different global one.
        const QPoint global = widget->mapToGlobal(local);
        QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Declared before the stage so that it is destroyed after it: the pictures outlive the widgets
    // that use them.
    testutil::TempFolder folder;
    Stage stage;
};

TEST_F(ResultDialogTest, StartsWithItsControlsInPlaceAndItsPanesDisabled) {
    ResultDialog dialog(stage.canvas());
    EXPECT_EQ(dialog.size(), QSize(338, 300));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ваш Результат"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.TntRichEdit1->geometry(), QRect(8, 96, 161, 177));
    EXPECT_EQ(dialog.TntRichEdit2->geometry(), QRect(168, 96, 161, 177));
    EXPECT_EQ(dialog.btn->geometry(), QRect(284, 275, 45, 22));
    EXPECT_EQ(dialog.gradePicture->geometry(), QRect(33, 25, 55, 54));
    EXPECT_EQ(dialog.StaticText1->pos(), QPoint(136, 40));
    EXPECT_EQ(dialog.StaticText1->font().pixelSize(), 13);
    EXPECT_TRUE(dialog.StaticText1->font().bold());
    EXPECT_EQ(dialog.btn->pictureFile(), QStringLiteral("./images/viewres/btn0.bmp"));
    EXPECT_FALSE(dialog.TntRichEdit1->isEnabled());
    EXPECT_FALSE(dialog.TntRichEdit2->isEnabled());
    // The dialog has not been shown yet, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the picture would appear once the dialog is shown.
    EXPECT_FALSE(dialog.gradePicture->isVisibleTo(&dialog));
    // Constructing the dialog is enough to make it the one resultDialog() hands out.
    EXPECT_EQ(resultDialog(), &dialog);
}

TEST_F(ResultDialogTest, IsCentredOnTheCanvasAndOkClosesItAndClearsIt) {
    ResultDialog dialog(stage.canvas());
    QPoint shownAt;
    QString heldLook;
    bool modal = false;
    // Queued before showModal() because that call blocks until the dialog closes. The lambda runs
    // inside the modal loop, and its mouse release is what ends the loop; without it the test
    // would hang.
    QTimer::singleShot(0, &dialog, [&] {
        shownAt = dialog.pos();
        modal = QApplication::activeModalWidget() == &dialog;
        // Press and release are sent separately so that the button's held-down picture can be read
        // between them.
        QTest::mousePress(dialog.btn, Qt::LeftButton, {}, QPoint(5, 5));
        heldLook = dialog.btn->pictureFile();
        QTest::mouseRelease(dialog.btn, Qt::LeftButton, {}, QPoint(5, 5));
    });
    // Puts the dialog in a state that differs from the cleared one in every respect checked below,
    // so the reset on closing can be seen.
    dialog.setPanesEnabled(false);
    dialog.TntRichEdit1->setPlainText(QStringLiteral("би"));
    dialog.TntRichEdit2->setPlainText(QStringLiteral("бии"));
    dialog.setVerdictText(QStringLiteral("Зүб"));
    dialog.showGradePicture(4);
    dialog.showModal();

    EXPECT_TRUE(modal);
    // Centring a 338 by 300 dialog on an 800 by 600 canvas gives (800 - 338) / 2 = 231 and (600 -
    // 300) / 2 = 150.
    EXPECT_EQ(shownAt, stage.canvas()->mapToGlobal(QPoint(231, 150)));
    EXPECT_EQ(heldLook, QStringLiteral("./images/viewres/btn1.bmp"));
    EXPECT_EQ(dialog.btn->pictureFile(), QStringLiteral("./images/viewres/btn0.bmp"));
    EXPECT_FALSE(dialog.isVisible());
    // Closed: the next check starts empty, with enabled panes and no grade picture.
    EXPECT_TRUE(dialog.TntRichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.TntRichEdit2->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.StaticText1->text().isEmpty());
    EXPECT_FALSE(dialog.gradePicture->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.TntRichEdit1->isEnabled());
    EXPECT_TRUE(dialog.TntRichEdit2->isEnabled());
}

TEST_F(ResultDialogTest, TheSummaryDialogMovesByItsDisabledPanesAndClosesOnOk) {
    ResultDialog dialog(stage.canvas());
    // Disabled panes do not take the mouse, so a press on one travels up to the dialog and starts
    // a drag.
    dialog.setPanesEnabled(false);
    dialog.showGradePicture(4);
    dialog.setVerdictText(QStringLiteral("Һайн"));
    dialog.showModeless();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.gradePicture->pictureFile(), QStringLiteral("./images/viewres/4.bmp"));
    EXPECT_TRUE(dialog.gradePicture->isVisible());

    const QPoint before = dialog.pos();
    // The viewport is the child that covers the text area, so it is the widget a real press on the
    // pane would hit.
    QWidget* pane = dialog.TntRichEdit1->viewport();
    sendMouse(pane, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    sendMouse(pane, QEvent::MouseMove, QPoint(50, 30), Qt::LeftButton);
    // The dialog has already moved by (30, 10), so this local point now lies that much further on
    // globally. The position expected below shows that a release does not move the dialog again.
    sendMouse(pane, QEvent::MouseButtonRelease, QPoint(50, 30), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), before + QPoint(30, 10));

    // Dragging by the background works as well.
    sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton);
    // This step is (-10, +5), which added to the earlier (30, 10) gives the total of (20, 15)
    // expected below.
    sendMouse(&dialog, QEvent::MouseMove, QPoint(290, 25), Qt::LeftButton);
    sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(290, 25), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), before + QPoint(20, 15));
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(dialog.btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.gradePicture->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.StaticText1->text().isEmpty());
}

TEST_F(ResultDialogTest, PressingOnTheOkButtonDoesNotDragTheDialog) {
    ResultDialog dialog(stage.canvas());
    dialog.showModeless();
    const QPoint before = dialog.pos();
    sendMouse(dialog.btn, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The button is 22 pixels high, so y = 40 is well below it. Neither this move nor the later
    // release happens over the button.
    sendMouse(dialog.btn, QEvent::MouseMove, QPoint(40, 40), Qt::LeftButton);
    EXPECT_EQ(dialog.pos(), before);
    sendMouse(dialog.btn, QEvent::MouseButtonRelease, QPoint(40, 40), Qt::NoButton);
    // The button kept the mouse, so the release closes the dialog.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ResultDialogTest, AGradePictureThatCannotBeReadLeavesNoOldGradeBehind) {
    ResultDialog dialog(stage.canvas());
    dialog.showGradePicture(4);
    // Makes sure a picture was really loaded first; otherwise the null check at the end would
    // prove nothing.
    ASSERT_FALSE(dialog.gradePicture->pixmap().isNull());
    dialog.showGradePicture(3);  // no 3.bmp in this folder
    EXPECT_TRUE(dialog.gradePicture->pixmap().isNull());
}

// ---------------------------------------------------------------- verdicts

struct VerdictCase {
    // With control false, the grade names the sound folder (grade 4 plays from sample_ex/4). With
    // control true, the cases show two outcomes: grade 3 plays from ex/2 and grade 4 from ex/5.
    int grade;
    bool control;
    int pick;  // what the random source answers
    const char* text;
    // Expected x of the label; its y is 40 in every case.
    int left;
    int pixelSize;
    // Number of text lines the label must have room for, counting the line break inside the text.
    int lines;
    const char* sound;
};

class ShowVerdictTest : public ResultDialogTest,
                        public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(ShowVerdictTest, PutsTheVerdictInPlaceAndPlaysItsSound) {
    const VerdictCase& c = GetParam();
    // mid(2) drops the leading "./" so that the rest can be joined to the folder's path. The sound
    // has to exist before ShowVerdict tries to open it.
    ASSERT_TRUE(testutil::writeTone(folder.path() + "/" + QString::fromUtf8(c.sound).mid(2), 0.3));
    ResultDialog dialog(stage.canvas());
    SoundPlayerWindow player(stage.canvas());
    // The picker ignores the two numbers it is given. Its answer selects both the wording and the
    // sound: a pick of 2 for grade 4 ends in 4/2.wav.
    ShowVerdict(c.grade, c.control, &dialog, &player, [&c](int, int) { return c.pick; });

    QLabel* label = dialog.StaticText1;
    EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(label->pos(), QPoint(c.left, 40));
    EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
    EXPECT_TRUE(label->font().bold());
    const QFontMetrics metrics(label->font());
    // The height must hold the expected lines, with one pixel of tolerance, but not a further one.
    // With a line spacing of 16, two lines allow 31 to 47 pixels.
    EXPECT_GE(label->height(), c.lines * metrics.lineSpacing() - 1);
    EXPECT_LT(label->height(), (c.lines + 1) * metrics.lineSpacing());
    for (const QString& line : label->text().split('\n'))
        EXPECT_GE(label->width(), metrics.horizontalAdvance(line));
    EXPECT_EQ(player.SoundPlayer->device().fileName(), QString::fromUtf8(c.sound));
    EXPECT_TRUE(player.SoundPlayer->device().isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Grades, ShowVerdictTest,
    ::testing::Values(VerdictCase{5, false, 1, "Тон һайн!", 75, 13, 1, "./sound/sample_ex/5/1.wav"},
                      VerdictCase{2, false, 5, "Анхаралтайгаар хэжэ үзэ!", 75, 13, 1,
                                  "./sound/sample_ex/2/5.wav"},
                      VerdictCase{4, false, 2, "Эрмэлзэлбэл, эсэстэнь\nхүрэхые оролдо!", 75, 13, 2,
                                  "./sound/sample_ex/4/2.wav"},
                      VerdictCase{3, true, 6, "Буруу", 150, 21, 1, "./sound/ex/2/6.mp3"},
                      VerdictCase{4, true, 5, "Зүб", 150, 21, 1, "./sound/ex/5/5.mp3"}));

TEST_F(ResultDialogTest, AVerdictWhoseSoundIsMissingIsStillShown) {
    ResultDialog dialog(stage.canvas());
    SoundPlayerWindow player(stage.canvas());
    bool messageShown = false;
    // A modal message would block ShowVerdict in its own event loop. This timer still fires there,
    // records the message and closes it, so the test fails instead of hanging.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&messageShown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            messageShown = true;
            modal->close();
        }
    });
    poll.start();
    ShowVerdict(5, false, &dialog, &player, [](int, int) { return 3; });
    // Leaves time for several 10 ms ticks, which also catches a message that appears only after
    // ShowVerdict has returned.
    QTest::qWait(50);
    poll.stop();
    EXPECT_EQ(dialog.StaticText1->text(), QStringLiteral("Эрхим!"));
    EXPECT_FALSE(messageShown);
    EXPECT_FALSE(player.SoundPlayer->device().isOpen());
}

TEST_F(ResultDialogTest, ANewVerdictReplacesTheOldOneAndItsSize) {
    ResultDialog dialog(stage.canvas());
    // The control verdict comes first because it uses the other layout, x = 150 and 21 pixels, so
    // leftovers would show in the checks. A null player is accepted, and the text is still set.
    ShowVerdict(3, true, &dialog, nullptr, [](int, int) { return 1; });
    ShowVerdict(4, false, &dialog, nullptr, [](int, int) { return 1; });
    EXPECT_EQ(dialog.StaticText1->text(), QStringLiteral("Бэрхэш!"));
    EXPECT_EQ(dialog.StaticText1->pos(), QPoint(75, 40));
    EXPECT_EQ(dialog.StaticText1->font().pixelSize(), 13);
}

}  // namespace
