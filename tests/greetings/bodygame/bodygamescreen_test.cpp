// The body-parts game on a real main window, with a small program folder.

#include "greetings/bodygame/bodygamescreen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <random>

#include "greetings/bodygame/bodygamedata.h"
#include "greetings/games/fakeframe.h"
#include "greetings/games/gamesurface.h"
#include "greetings/games/wordlabel.h"
#include "platform/contentpaths.h"
#include "platform/textcodec.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// Drives a BodyGameScreen on a shown MainWindow over a temporary program folder, with a FakeFrame
// recording what the game asks of its frame. SetUp prepares the folder, the globals and the window
// but builds no game, so a test first puts its own res.txt, pictures or login in place and then
// calls start(). Answers are real mouse clicks on word labels. Outcomes are read back from labels
// found by object name, from frame and globals(), and from res.txt on disk.
class BodyGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        picture(QStringLiteral("images/games/body/t1.bmp"), QSize(175, 95), Qt::red);
        picture(QStringLiteral("images/games/body/t1_1.bmp"), QSize(175, 95), Qt::blue);
        folder.mkdir(QStringLiteral("images/games/body"));
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        globals().signedIn = true;
        globals().currentLogin = QStringLiteral("Сэсэг");
        form.FormCreate();
        form.showOnScreen(true);
        // QWidget::isVisible() is true only while the ancestors are shown too, so the visibility
        // checks on labels depend on this window being up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override {
        // The game was given pointers to form and frame, which are members and outlive TearDown,
        // so it must go here. When SetUp fails before start(), game is still null and the delete
        // does nothing.
        delete game;
        // globals() outlives the fixture: a login or game mode left set would leak into the next
        // test of the same process.
        globals().signedIn = false;
        globals().currentLogin.clear();
        globals().gameMode = 0;
    }

    void start() {
        // The fixed seed repeats the same draws on every run. The engine is held by shared_ptr so
        // that copies of the callback advance one sequence instead of each starting it anew. Both
        // lo and hi can be drawn.
        auto engine = std::make_shared<std::mt19937>(4);
        game = new BodyGameScreen(&form, &frame, [engine](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(*engine);
        });
    }

    void picture(const QString& relative, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.save(folder.write(relative), "BMP");
    }

    QString resFile() const { return folder.path() + QStringLiteral("/images/games/body/res.txt"); }
    // Gives an empty list when there is no file. SkipEmptyParts drops the piece after the last
    // line break, so a table of twenty rows gives twenty lines; a blank row is "#########", not an
    // empty string, and is counted.
    QStringList resLines() const {
        QFile file(resFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return text::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Answers the question shown by clicking the label of the asked word
    // (right) or of another word (wrong).
    void answer(bool right) {
        // Stage and asked word are read before the click, since the click may move the game on to
        // another question or stage.
        const QStringList words = bodygame::words().value(game->stage());
        const QString asked = game->test().askedWord();
        int number = 1;
        for (int n = 1; n <= words.size(); ++n) {
            if ((words[n - 1] == asked) == right) {
                number = n;
                break;
            }
        }
        WordLabel* label = game->wordLabel(number);
        ASSERT_TRUE(label->isVisible());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    }

    QString text(const QString& name) const {
        // A label that is not found gives an empty string, so a wrong name shows up as a failed
        // comparison and not as a crash.
        auto* label = form.canvas()->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    // Members are destroyed in reverse order, so the folder is removed only after the window is
    // gone.
    testutil::TempFolder folder;
    MainWindow form;
    testutil::FakeFrame frame;
    BodyGameScreen* game = nullptr;
};

}  // namespace

TEST_F(BodyGameTest, LearningShowsTheFirstStageWordsAndWritesNoTable) {
    start();
    EXPECT_EQ(globals().gameMode, 5);
    EXPECT_TRUE(game->learning());
    EXPECT_EQ(game->wordLabel(1)->text(), QStringLiteral("Толгой"));
    EXPECT_EQ(game->wordLabel(1)->pos(), QPoint(310, 190));
    EXPECT_FALSE(game->wordLabel(6)->isVisible());
    EXPECT_TRUE(game->thumbsShown());
    EXPECT_FALSE(frame.prevEnabled);
    EXPECT_FALSE(QFile::exists(resFile()));
}

// A table the course wrote with a row whose stage counts do not add up to
// its total, and blank rows above a result: opening the game leaves the file
// as it is, and a result then goes below the higher total and above the
// blank rows.
TEST_F(BodyGameTest, OpeningKeepsEveryRowAndAResultGoesInByItsTotal) {
    // A row is the total, the login and seven stage counts, each closed by "#". The first row's
    // counts add up to 24 beside a total of 25; the third's give 4*5+2 = 22, as stated.
    QString stored =
        QStringLiteral("25#Баир#4#4#4#4#4#4#0#\r\n#########\r\n22#Дулма#4#4#4#4#4#2#0#\r\n");
    // Seventeen blank rows after the three above make the full twenty.
    for (int i = 3; i < 20; ++i)
        stored += QStringLiteral("#########\r\n");
    const QByteArray bytes = text::encode(stored).value();
    folder.write(QStringLiteral("images/games/body/res.txt"), bytes);
    start();
    QFile file(resFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();
    EXPECT_EQ(text(QStringLiteral("result1_8")), QStringLiteral("25"));
    game->startTest();
    // Seven stages of four questions make 28. The first 24 answers are right, which fills six
    // stages and leaves the last at 0.
    for (int q = 0; q < 28; ++q)
        answer(q < 24);
    const QStringList lines = resLines();
    // The table keeps its twenty rows: the new one pushes out a blank row at the end.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("25#Баир#4#4#4#4#4#4#0#"));
    EXPECT_EQ(lines[1], QStringLiteral("24#Сэсэг#4#4#4#4#4#4#0#"));
    EXPECT_EQ(lines[2], QStringLiteral("22#Дулма#4#4#4#4#4#2#0#"));
    EXPECT_EQ(lines[3], QStringLiteral("#########"));
}

TEST_F(BodyGameTest, ThumbnailsNextAndPreviousWalkTheStages) {
    start();
    game->chooseThumb(3);
    EXPECT_EQ(game->stage(), 3);
    EXPECT_EQ(globals().gameMode, 15);
    EXPECT_FALSE(game->thumbsShown());
    EXPECT_EQ(frame.homeHint, QStringLiteral("Эхиндэ бусаха"));
    EXPECT_EQ(game->wordLabel(26)->text(), QStringLiteral("Гуя"));
    EXPECT_EQ(game->wordLabel(13)->font().pixelSize(), 16);  // size 12 in stages 4 and 5
    // Stages count from 0, so three steps lead from 3 to 6, the last; one more Next() stays there.
    game->Next();
    game->Next();
    game->Next();
    EXPECT_EQ(game->stage(), 6);
    EXPECT_FALSE(frame.nextEnabled);
    game->Next();
    EXPECT_EQ(game->stage(), 6);
    for (int i = 0; i < 5; ++i)
        game->Prev();
    EXPECT_EQ(game->stage(), 1);
    EXPECT_TRUE(frame.nextEnabled);
    game->Prev();
    EXPECT_EQ(game->stage(), 0);
    EXPECT_EQ(globals().gameMode, 5);
    EXPECT_TRUE(game->thumbsShown());
    EXPECT_FALSE(frame.prevEnabled);
    game->Next();
    EXPECT_EQ(game->stage(), 1);
    EXPECT_FALSE(game->GoHome());  // gameMode 15: back to the first stage, no question
    EXPECT_EQ(game->stage(), 0);
}

TEST_F(BodyGameTest, HoveringAFirstStageWordDrawsItsPartPicture) {
    start();
    game->Check();
    game->closeResults();  // thumbnails stay: hide them to see the drawing
    game->startTest();     // the test hides them; hovering works in the test too
    // The event is sent straight to the label, so the test does not depend on where the real
    // pointer is. sendEvent returns after delivery, and the grab below already sees the result.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(game->wordLabel(1), &enter);
    auto* surface = form.canvas()->findChild<GameSurface*>();
    ASSERT_NE(surface, nullptr);
    // Red is t1.bmp and blue, after the leave, t1_1.bmp, as SetUp painted them.
    EXPECT_EQ(surface->grab().toImage().pixel(140, 170), 0xffff0000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(game->wordLabel(1), &leave);
    EXPECT_EQ(surface->grab().toImage().pixel(140, 170), 0xff0000ff);
}

// In learning mode the region thumbnails stand on the body; the hovered
// word's part shows over them, and goes when the pointer leaves the word.
TEST_F(BodyGameTest, TheHoveredPartShowsOverTheRegionThumbnails) {
    // Must be written before start(). Green is used by neither part picture, so the pixel's colour
    // tells which picture is on top.
    picture(QStringLiteral("images/games/body/s1.bmp"), QSize(175, 145), Qt::green);
    start();
    ASSERT_TRUE(game->thumbsShown());
    const QPoint onThumbAndPart(140, 170);
    // The grab is of the whole canvas, so it includes the widgets stacked on it in their order.
    EXPECT_EQ(form.canvas()->grab().toImage().pixel(onThumbAndPart), 0xff00ff00);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(game->wordLabel(1), &enter);
    EXPECT_EQ(form.canvas()->grab().toImage().pixel(onThumbAndPart), 0xffff0000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(game->wordLabel(1), &leave);
    EXPECT_EQ(form.canvas()->grab().toImage().pixel(onThumbAndPart), 0xff00ff00);
}

TEST_F(BodyGameTest, AWholeTestAnsweredRightGivesTheTopRowOfTheTable) {
    start();
    game->startTest();
    EXPECT_FALSE(game->learning());
    EXPECT_EQ(game->wordLabel(1)->text(), QStringLiteral("???"));
    EXPECT_FALSE(frame.nextEnabled);
    EXPECT_EQ(frame.homeHint, QStringLiteral("Танилсалгын гуримда бусаха "));
    for (int q = 0; q < 28; ++q) {
        // Compared before answering, because the answer brings the next question.
        EXPECT_EQ(text(QStringLiteral("question")), shownWord(game->test().askedWord()));
        answer(true);
    }
    EXPECT_TRUE(game->test().finished());
    EXPECT_TRUE(game->resultsShown());
    // After a finished test the table offers no close button, unlike one opened by Check() in the
    // middle of a test.
    EXPECT_FALSE(form.canvas()->findChild<QWidget*>(QStringLiteral("closeResults"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("result1_0")), QStringLiteral("Сэсэг"));
    EXPECT_EQ(text(QStringLiteral("result1_8")), QStringLiteral("28"));
    const QStringList lines = resLines();
    // No res.txt existed before, so the first result creates the whole table of twenty rows.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), QStringLiteral("28#Сэсэг#4#4#4#4#4#4#4#"));
}

TEST_F(BodyGameTest, ALowerResultGoesBelowAndTheScoreCountsRightAnswers) {
    QString stored;
    // All twenty rows hold 20 points, leaving no blank row that a lower result could take.
    for (int i = 0; i < 20; ++i)
        stored += QStringLiteral("20#Баир#4#4#4#4#4#0#0#\r\n");
    QFile file(
        folder.write(QStringLiteral("images/games/body/res.txt"), text::encode(stored).value()));
    start();
    game->startTest();
    for (int q = 0; q < 28; ++q)
        answer(q % 2 == 0);
    EXPECT_EQ(game->test().right(), 14);
    // resLines() drops the final line break, so it is added again before comparing with the stored
    // text.
    EXPECT_EQ(resLines().join("\r\n") + "\r\n", stored);  // lower than all: nothing changes
    EXPECT_EQ(text(QStringLiteral("result1_0")), QStringLiteral("Баир"));
}

TEST_F(BodyGameTest, ARestartedTestBeginsAgainWithClearedCounters) {
    start();
    game->startTest();
    // Four answers finish stage 0 and two more fall in stage 1, so the restart has both a stage
    // and counters to reset.
    for (int q = 0; q < 6; ++q)
        answer(true);
    EXPECT_EQ(game->stage(), 1);
    game->startTest();
    EXPECT_EQ(game->stage(), 0);
    EXPECT_EQ(game->test().asked(), 0);
    EXPECT_EQ(text(QStringLiteral("score")), QStringLiteral("Асуудал: 0\nЗүб харюу: 0"));
    // an unfinished test's table can be closed again
    game->Check();
    EXPECT_TRUE(form.canvas()->findChild<QWidget*>(QStringLiteral("closeResults"))->isVisible());
    game->closeResults();
    // Closing the table returns to the test, not to learning: the words stay hidden.
    EXPECT_EQ(game->wordLabel(1)->text(), QStringLiteral("???"));
}

// A pupil registered before the register refused letters outside the code
// page: the result is stored, the letter as "?", as the quizzes store it.
TEST_F(BodyGameTest, ALoginWithALetterOutsideTheCodePageIsStoredWithAQuestionMark) {
    globals().currentLogin = QStringLiteral("Әли");
    start();
    game->startTest();
    for (int q = 0; q < 28; ++q)
        answer(true);
    EXPECT_EQ(resLines().value(0), QStringLiteral("28#?ли#4#4#4#4#4#4#4#"));
}

TEST_F(BodyGameTest, WithoutASignedInPupilTheResultIsShownButNotStored) {
    // currentLogin still holds the name from SetUp, so it is the signedIn flag alone that keeps
    // the result out of the file.
    globals().signedIn = false;
    start();
    game->startTest();
    for (int q = 0; q < 28; ++q)
        answer(true);
    EXPECT_EQ(text(QStringLiteral("result1_8")), QStringLiteral("28"));
    EXPECT_FALSE(QFile::exists(resFile()));
}
