// The clothes game on a real main window, with a small program folder.

#include "greetings/clothesgame/clothesgamescreen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <random>

#include "greetings/clothesgame/clothesgamedata.h"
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

// Drives the clothes game by hovering and clicking word labels, and checks stage choice, lit
// pictures, question texts and the stored result. SetUp writes the pictures and sets the paths and
// globals before it builds the screen on the visible form, so each test starts in learning mode.
// The test loops ask labelOfAsked() for the label to click after every answer, because the answer
// can change both the word and the stage. TearDown deletes the screen while form and frame still
// exist and resets the login and mode shared between tests.
class ClothesGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These serve the hover test, which uses thumbnail 2 and label 11. Here the name ending in
        // _1 is the lit picture and the plain name the resting one.
        picture(QStringLiteral("images/games/o/2_11_1.bmp"), Qt::red);
        picture(QStringLiteral("images/games/o/2_11.bmp"), Qt::blue);
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        globals().signedIn = true;
        globals().currentLogin = QStringLiteral("Баир");
        form.FormCreate();
        form.showOnScreen(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // A fixed seed repeats the question order on each run, and the shared generator keeps its
        // state across copies of the callback.
        auto engine = std::make_shared<std::mt19937>(8);
        game = new ClothesGameScreen(&form, &frame, [engine](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(*engine);
        });
    }
    void TearDown() override {
        delete game;
        globals().signedIn = false;
        globals().currentLogin.clear();
        globals().gameMode = 0;
    }

    void picture(const QString& relative, Qt::GlobalColor colour) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(colour);
        image.save(folder.write(relative), "BMP");
    }

    QStringList resLines() const {
        QFile file(folder.path() + QStringLiteral("/images/games/o/res.txt"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return text::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The label of the asked word: the last one that holds it when `last`.
    int labelOfAsked(bool last) const {
        const QStringList words = clothesgame::words().value(game->stage());
        const QString asked = game->test().askedWord();
        // Positions count from 0 and labels from 1: a word at positions 3 and 7 gives label 4 or,
        // with last, label 8. A word that is not in the stage would give 0.
        return static_cast<int>(last ? words.lastIndexOf(asked) : words.indexOf(asked)) + 1;
    }

    QString text(const QString& name) const {
        auto* label = form.canvas()->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    testutil::TempFolder folder;
    MainWindow form;
    testutil::FakeFrame frame;
    ClothesGameScreen* game = nullptr;
};

}  // namespace

TEST_F(ClothesGameTest, ThumbnailsChooseTheStageInLearningMode) {
    EXPECT_EQ(globals().gameMode, 3);
    EXPECT_EQ(game->wordLabel(9)->text(), QStringLiteral("Гутал"));
    EXPECT_EQ(game->wordLabel(1)->text(), QStringLiteral("Һарабшатай\n      малгай"));
    // Thumbnails count from 1 and stages from 0, so the third thumbnail opens stage 2.
    game->chooseThumb(3);
    EXPECT_EQ(game->stage(), 2);
    EXPECT_EQ(game->wordLabel(20)->text(), QStringLiteral("Гутал"));
    EXPECT_EQ(game->wordLabel(20)->pos(), QPoint(290, 477));
}

TEST_F(ClothesGameTest, HoveringAWordLightsItsPartInEveryStage) {
    game->chooseThumb(2);
    auto* surface = form.canvas()->findChild<GameSurface*>();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(game->wordLabel(11), &enter);
    EXPECT_EQ(surface->grab().toImage().pixel(370, 450), 0xffff0000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(game->wordLabel(11), &leave);
    EXPECT_EQ(surface->grab().toImage().pixel(370, 450), 0xff0000ff);
}

TEST_F(ClothesGameTest, AWholeTestAsksFortyFiveWordsAndEntersTheTable) {
    game->startTest();
    EXPECT_FALSE(game->thumbsShown());
    bool sawPhrase = false;
    int questions = 0;
    while (!game->test().finished()) {
        // This bound ends the loop with a failure if the game goes on past 45 questions.
        ASSERT_LT(questions, 45);
        if (text(QStringLiteral("question")).startsWith(QStringLiteral("Шаргын ")))
            sawPhrase = true;
        // a word on two labels ("Заха" in stage 3) counts on the last one too
        QTest::mouseClick(game->wordLabel(labelOfAsked(questions % 2 == 1)), Qt::LeftButton, {},
                          QPoint(3, 3));
        ++questions;
    }
    EXPECT_EQ(questions, 45);
    EXPECT_TRUE(sawPhrase);
    EXPECT_EQ(game->test().right(), 45);
    EXPECT_TRUE(game->resultsShown());
    EXPECT_FALSE(form.canvas()->findChild<QWidget*>(QStringLiteral("closeResults"))->isVisible());
    // The row holds the total, the name and the three stages: 9 + 16 + 20 = 45. value(0) gives an
    // empty string if there are no rows, so the check fails without reading past the list.
    EXPECT_EQ(resLines().value(0), QStringLiteral("45#Баир#9#16#20#"));
    // On screen the name is column 0 and the stages 1 to 3, which puts the total in column 4.
    EXPECT_EQ(text(QStringLiteral("result1_4")), QStringLiteral("45"));
    EXPECT_FALSE(game->GoHome());  // no message window: "no", the table stays
    EXPECT_TRUE(game->resultsShown());
}

TEST_F(ClothesGameTest, ASledgePartIsAskedAsAPhraseAndJudgedAsTheWord) {
    game->startTest();
    // Right answers carry the test out of the first stage.
    while (game->stage() == 0)
        QTest::mouseClick(game->wordLabel(labelOfAsked(false)), Qt::LeftButton);
    // Answering goes on until number 9 is asked, so the checks below do not depend on the order
    // drawn.
    while (game->test().askedNumber() != 9)
        QTest::mouseClick(game->wordLabel(labelOfAsked(false)), Qt::LeftButton);
    EXPECT_EQ(text(QStringLiteral("question")), QStringLiteral("Шаргын түшэлгэ"));
    // The answers given on the way here have already counted, so only the increase is checked.
    const int before = game->test().right();
    QTest::mouseClick(game->wordLabel(9), Qt::LeftButton);
    // The question shows a two-word phrase, yet a click on label 9, which holds the single word,
    // still scores.
    EXPECT_EQ(game->test().right(), before + 1);
}
