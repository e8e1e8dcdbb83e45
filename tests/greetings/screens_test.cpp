// The greetings screens on a real main window, with a small program folder
// of their own: the quiz's result table and start failure, the galleries'
// credits, wrap-around and missing pictures.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QTest>

#include "greetings/gallery/picturegallery.h"
#include "greetings/gallery/textgallery.h"
#include "greetings/gamemode.h"
#include "greetings/games/vocabularygames.h"
#include "greetings/menu/gamesitems.h"
#include "greetings/quiz/picturequiz.h"
#include "greetings/sharedtable.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/picturebutton.h"
#include "platform/sharedfileupdate.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;
using namespace tavolin::greetings;

namespace {

// gtest builds a new fixture for each test, so each one starts with an empty folder and a new
// form. folder is declared before form: it is constructed first and destroyed last, so the window
// never outlives the files it was given.
class GreetingsScreens : public ::testing::Test {
  protected:
    // ContentPaths and globals() are shared by the whole test program. They are pointed at this
    // test's folder before FormCreate runs, so the form is not built against the folder of an
    // earlier test.
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        globals().signedIn = true;
        globals().currentLogin = QStringLiteral("Сэсэг");
        form.FormCreate();
    }
    // The sign-in would otherwise stay in globals() for the next test. programFolder may stay as
    // it is, because SetUp overwrites it.
    void TearDown() override {
        globals().signedIn = false;
        globals().currentLogin.clear();
    }

    void picture(const QString& relative) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // folder.write returns the path of the file it made, and save then puts the JPEG data
        // there. The format is named outright, so it doesn't depend on the file's ending.
        image.save(folder.write(relative), "JPG");
    }
    // A quiz folder of `count` animals, one picture each.
    void quizFolder(const QString& relative, int count) {
        QByteArray titles, entries;
        for (int i = 0; i < count; ++i) {
            // For i = 0 this gives the title a0, the entry a0/0; and the picture 1.jpg: the
            // entries count from 0, the picture files from 1.
            titles += "a" + QByteArray::number(i) + "\r\n";
            entries += "a" + QByteArray::number(i) + "/" + QByteArray::number(i) + ";\r\n";
            picture(relative + QStringLiteral("/%1.jpg").arg(i + 1));
        }
        folder.write(relative + QStringLiteral("/id.txt"), titles);
        folder.write(relative + QStringLiteral("/id2.txt"), entries);
    }
    QByteArray readFile(const QString& relative) {
        QFile in(folder.path() + QLatin1Char('/') + relative);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<none>");
    }

    testutil::TempFolder folder;
    MainWindow form;
};

TEST_F(GreetingsScreens, QuizWithoutItsNamesDoesNotStart) {
    // Only id.txt is written here, so the first open has titles but no id2.txt to go with them.
    folder.write(QStringLiteral("images/amar/x/2/id.txt"), "a\r\n");
    EXPECT_EQ(PictureQuiz::open(&form, QLatin1Char('x'), 2, QStringLiteral("Шубууд")), nullptr);
    // A names file without one usable line is as good as none.
    folder.write(QStringLiteral("images/amar/x/2/id2.txt"), "no slash here\r\n");
    EXPECT_EQ(PictureQuiz::open(&form, QLatin1Char('x'), 2, QStringLiteral("Шубууд")), nullptr);
}

TEST_F(GreetingsScreens, CheckOnTheChooserStoresTheVisitsBest) {
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    // The test owns the quiz that open returns. As a local it is destroyed before the fixture's
    // form, which it was opened on.
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->stage(), PictureQuiz::kChooser);
    quiz->Check();
    EXPECT_EQ(quiz->stage(), PictureQuiz::kResults);
    EXPECT_FALSE(quiz->checkImage->isEnabled());
    // The first five bytes are the login Сэсэг in windows-1251. No question was answered during
    // this visit, so both figures are 0.
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")), "\xd1\xfd\xf1\xfd\xe3/0#0\r\n");
    // Home from the table: back to the chooser, check usable again.
    quiz->GoHome();
    EXPECT_EQ(quiz->stage(), PictureQuiz::kChooser);
    EXPECT_TRUE(quiz->checkImage->isEnabled());
    // The same visit again: the identical line is not stored twice.
    quiz->Check();
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")), "\xd1\xfd\xf1\xfd\xe3/0#0\r\n");
}

TEST_F(GreetingsScreens, ADamagedResultLineIsKept) {
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    folder.write(QStringLiteral("images/amar/x/1/res.sav"), "b/0#0\r\nthis is no result\r\n");
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    quiz->Check();
    // The new line stands first and both old lines follow byte for byte, even the one that has
    // neither a slash nor a # sign.
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")),
              "\xd1\xfd\xf1\xfd\xe3/0#0\r\nb/0#0\r\nthis is no result\r\n");
}

// An installed course: the table the course ships is read, and the visit
// is stored in the data folder's own, the course's left as shipped.
TEST_F(GreetingsScreens, AnInstalledQuizStoresItsTableInTheDataFolder) {
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    folder.write(QStringLiteral("images/amar/x/1/res.sav"), "b/0#0\r\n");
    testutil::TempFolder data;
    DataFolder::setCurrent(DataFolder(folder.path(), data.path()));
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    quiz->Check();
    DataFolder::setCurrent(DataFolder(folder.path(), QString()));
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")), "b/0#0\r\n");
    QFile stored(data.path() + QStringLiteral("/images/amar/x/1/res.sav"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "\xd1\xfd\xf1\xfd\xe3/0#0\r\nb/0#0\r\n");
}

TEST_F(GreetingsScreens, NoPupilSignedInStoresNothingAndSaysSo) {
    // currentLogin still holds the name from SetUp, so this flag alone must keep the result from
    // being stored.
    globals().signedIn = false;
    quizFolder(QStringLiteral("images/amar/n/4"), 12);
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('n'), 4, QStringLiteral("Мориной зүһэ")));
    ASSERT_TRUE(quiz);
    quiz->Check();
    EXPECT_EQ(readFile(QStringLiteral("images/amar/n/4/res.sav")), "<none>");
    auto* note = form.canvas()->findChild<QLabel*>(QStringLiteral("noteLabel"));
    ASSERT_NE(note, nullptr);
    // isVisibleTo asks whether the label would show if the canvas did, so the answer doesn't
    // depend on the window being on the screen.
    EXPECT_TRUE(note->isVisibleTo(form.canvas()));
    EXPECT_FALSE(note->text().isEmpty());
}

TEST_F(GreetingsScreens, GalleryOfOneTitleKeepsShowingIt) {
    // The title is Байгаали in windows-1251 bytes. The caption check further down compares it with
    // the decoded text.
    folder.write(QStringLiteral("images/amar/y/3/id.txt"), "\xc1\xe0\xe9\xe3\xe0\xe0\xeb\xe8\r\n");
    picture(QStringLiteral("images/amar/y/3/1.jpg"));
    PictureGallery gallery(&form, 3);
    // Constructing the gallery opens no picture, so there is nothing to step through yet.
    // ShowPicture enables the button and ClosePicture disables it again.
    EXPECT_FALSE(gallery.nextImage->isEnabled());
    gallery.ShowPicture(0);
    EXPECT_TRUE(gallery.nextImage->isEnabled());
    gallery.Next();
    // With one title a step forward from index 0 wraps to index 0, and so does a step back, so the
    // file stays 1.jpg.
    EXPECT_EQ(gallery.picture->pictureFile(), "./images/amar/y/3/1.jpg");
    gallery.Prev();
    EXPECT_EQ(gallery.picture->pictureFile(), "./images/amar/y/3/1.jpg");
    EXPECT_EQ(gallery.pictureCaption->text(), QStringLiteral("Байгаали"));
    gallery.ClosePicture();
    EXPECT_FALSE(gallery.nextImage->isEnabled());
    EXPECT_FALSE(gallery.closeImage->isVisibleTo(form.canvas()));
}

TEST_F(GreetingsScreens, MissingPictureShowsTheMissingLook) {
    // There are two titles but only the first gets a picture file.
    folder.write(QStringLiteral("images/amar/y/2/id.txt"), "a\r\nb\r\n");
    picture(QStringLiteral("images/amar/y/2/1.jpg"));
    PictureGallery gallery(&form, 2);
    gallery.ShowPicture(0);
    gallery.Prev();  // wraps round to the last, whose file is missing
    EXPECT_EQ(gallery.pictureIndex(), 1);
    EXPECT_EQ(gallery.picture->pictureFile(), "./images/amar/y/2/2.jpg");
    // The button keeps the name of the missing file, 2.jpg for index 1, and still has something to
    // draw in its place.
    EXPECT_FALSE(gallery.picture->pixmap().isNull());
}

TEST_F(GreetingsScreens, CreditLinesFollowTheGallery) {
    for (int number : {2, 13, 14, 16})
        folder.write(QStringLiteral("images/amar/y/%1/id.txt").arg(number), "a\r\n");
    PictureGallery plain(&form, 2);
    PictureGallery museum(&form, 13);
    TextGallery symbols(&form, 14);
    PictureGallery mongol(&form, 16);
    EXPECT_FALSE(plain.creditLabel->text().isEmpty());
    EXPECT_TRUE(museum.creditLabel->text().startsWith(plain.creditLabel->text().chopped(1)));
    EXPECT_TRUE(museum.creditLabel->text().contains(QStringLiteral("музей")));
    // each on the screen, above its bottom border
    for (PictureGallery* credited : {&plain, &museum}) {
        const QRect place = credited->creditLabel->geometry();
        EXPECT_GE(place.left(), 0);
        EXPECT_LE(place.right(), 799) << credited->creditLabel->text().toStdString();
        EXPECT_LE(place.bottom(), 582);
        EXPECT_LE(place.height(), plain.creditLabel->height());  // one line
    }
    for (PictureGallery* none : {static_cast<PictureGallery*>(&symbols), &mongol}) {
        EXPECT_TRUE(none->creditLabel->text().isEmpty());
        EXPECT_FALSE(none->creditLabel->isEnabled());
    }
}

}  // namespace

// The games draw on a surface as large as the screen: the frame's caption
// stays above it, where the pupil sees it.
TEST_F(GreetingsScreens, EachGameShowsItsCaptionAboveItsSurface) {
    registerVocabularyGames();
    form.showOnScreen(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int item : {2, 3, 5}) {
        ScreenObject* screen = gamesItemOpener(item)(&form, gamesItemCaption(item));
        ASSERT_NE(screen, nullptr) << item;
        auto* caption = form.canvas()->findChild<QLabel*>(QStringLiteral("caption"));
        ASSERT_NE(caption, nullptr) << item;
        EXPECT_EQ(caption->text(), gamesItemCaption(item));
        const QPoint middle = caption->geometry().center();
        EXPECT_EQ(form.canvas()->childAt(middle), caption) << item;
        delete screen;
        setGameMode(GameMode::kMenu);
    }
}

// Stage 3's score line stays on the screen and above its bottom border,
// however high the score.
TEST_F(GreetingsScreens, TheStage3ScoreLineStaysOnTheScreen) {
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    auto* stage3 = form.canvas()->findChild<ActivePicture*>(QStringLiteral("stage3"));
    ASSERT_NE(stage3, nullptr);
    QTest::mousePress(stage3, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(stage3, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(quiz->stage(), PictureQuiz::kFind);
    auto* score = form.canvas()->findChild<QLabel*>(QStringLiteral("scoreLabel"));
    ASSERT_NE(score, nullptr);
    // every question answered right at once but for the first, answered last
    for (int question = 0; question < 19 && quiz->stage() == PictureQuiz::kFind; ++question) {
        const QString asked = score->text();
        for (int slot = 1; slot <= 4 && score->text() == asked; ++slot) {
            auto* picture = form.canvas()->findChild<ActivePicture*>(
                QStringLiteral("answerPicture%1").arg(slot));
            ASSERT_NE(picture, nullptr);
            QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_LE(score->geometry().right(), 799) << score->text().toStdString();
        EXPECT_LE(score->geometry().bottom(), 582) << score->text().toStdString();
        EXPECT_GE(score->x(), 0);
    }
    EXPECT_TRUE(score->text().contains(QStringLiteral("Асуудал  20")))
        << score->text().toStdString();
}

// Another computer holds the quiz's table: the pupil (who here does not
// wait) is told, the table stays as it was, and the visit's best scores are
// stored at the next check once the table is free.
TEST_F(GreetingsScreens, ABusyQuizTableKeepsTheVisitForTheNextCheck) {
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    const QString table = folder.write(QStringLiteral("images/amar/x/1/res.sav"), "b/0#0\r\n");
    SharedTable::setLockWait(100);
    QLockFile other(SharedFileUpdate::lockFileName(table));
    ASSERT_TRUE(other.lock());
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    quiz->Check();
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")), "b/0#0\r\n");
    auto* note = form.canvas()->findChild<QLabel*>(QStringLiteral("noteLabel"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->text().isEmpty());
    other.unlock();
    quiz->GoHome();
    quiz->Check();
    SharedTable::setLockWait(SharedFileUpdate::kDefaultWaitMs);
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")),
              "\xd1\xfd\xf1\xfd\xe3/0#0\r\nb/0#0\r\n");
}

// A pupil registered before the register refused letters outside the code
// page stores results like everyone else, the letter as "?".
TEST_F(GreetingsScreens, ALoginWithALetterOutsideTheCodePageIsStoredWithAQuestionMark) {
    globals().currentLogin = QStringLiteral("Әли");
    quizFolder(QStringLiteral("images/amar/x/1"), 12);
    std::unique_ptr<PictureQuiz> quiz(
        PictureQuiz::open(&form, QLatin1Char('x'), 1, QStringLiteral("Амитад")));
    ASSERT_TRUE(quiz);
    quiz->Check();
    EXPECT_EQ(readFile(QStringLiteral("images/amar/x/1/res.sav")), "?\xeb\xe8/0#0\r\n");
}
