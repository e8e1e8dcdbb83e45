// The four stages of the built-in family on a real main window, over the
// sample course the build made.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "family/builtin/builtinfamily.h"
#include "family/familymenu.h"
#include "family/familysection.h"
#include "family/presentation/presentationscript.h"
#include "family/quiz/questionfile.h"
#include "family/stages/kinshipquizscreen.h"
#include "family/stages/presentationscreen.h"
#include "family/stages/twentyquestionsscreen.h"
#include "family/stages/whoiswhoscreen.h"
#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/sounddevice.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

// Drives the stage screens with simulated mouse events on a shown main window and reads the
// outcome back from labels and pictures, which it finds by object name under the window's canvas.
// The fixture sets the content path and the program folder before a test builds its screen, since
// the screens read their files from there. A test either keeps its screen on the stack, where it
// dies with the test body, or hands a new one to switchScreen when it follows a change of screens.
// TearDown then drops whatever screen is current. The last test builds no screen and checks the
// sample files themselves.
class FamilyStagesTest : public ::testing::Test {
  protected:
    void SetUp() override { useFolder(QStringLiteral(TAVOLIN_SAMPLE_COURSE)); }
    void TearDown() override {
        switchScreen(nullptr);
        // Asking for this event type by name carries out pending deleteLater calls at once,
        // without an event loop. The window is a member and outlives TearDown, so the screens go
        // before the window they were built on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // SetUp calls this, and a test may call it again to change folders; the window is then already
    // visible and only the two paths change. They must agree, so set them together. The assertion
    // leaves only this function, but a fatal failure inside SetUp makes gtest skip the test body.
    void useFolder(const QString& path) {
        ContentPaths::setCurrent(path);
        globals().programFolder = path;
        if (!form.isVisible()) {
            form.showOnScreen(true);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
    }

    // Searches the canvas's whole subtree and gives nullptr when no child has both this name and
    // type T. Some tests rely on that nullptr to show that a widget is not there.
    template <typename T = QWidget>
    T* widget(const QString& name) {
        return form.canvas()->findChild<T*>(name);
    }
    QString text(const QString& name) {
        auto* label = widget<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Press and release, as the pupil's click.
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* target = widget(name);
        // A failed assertion here returns from click only; the calling test runs on without the
        // click.
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, button, {}, QPoint(3, 3));
    }
    // A term has two labels per person: the second line under person 12 is "Term12_2".
    QString termUnder(int person, int line = 1) {
        return text(QStringLiteral("Term%1_%2").arg(person).arg(line));
    }

    // gtest builds a new fixture for each test, so each one starts with a window of its own.
    MainWindow form;
};

TEST_F(FamilyStagesTest, WhoIsWhoWritesWhatThePressedPersonCallsEveryOther) {
    WhoIsWhoScreen screen(&form);
    EXPECT_TRUE(termUnder(9).isEmpty());
    // Press and release are sent apart here, unlike in click(), so that the look of the name while
    // it is held can be checked.
    QTest::mousePress(widget("Name10"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(widget<QLabel>("Name10")->autoFillBackground());  // red while held
    QTest::mouseRelease(widget("Name10"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(widget<QLabel>("Name10")->autoFillBackground());
    // The terms run from the pressed person outwards: 10 calls 9 "аха", the elder brother. Further
    // down 9 calls 10 "дүү хүбүүн", so swapping speaker and relative would fail both checks.
    EXPECT_EQ(termUnder(9), "аха");
    EXPECT_EQ(termUnder(11), "һамган");
    EXPECT_EQ(termUnder(13), "хүбүүн");
    EXPECT_EQ(termUnder(17), "хүбүүн");
    EXPECT_EQ(termUnder(15), "басаган");
    EXPECT_EQ(termUnder(19), "басаган");
    EXPECT_EQ(termUnder(5), "эсэгэ");
    EXPECT_EQ(termUnder(6), "эжы");
    EXPECT_TRUE(termUnder(10).isEmpty());
    // Three files belong to one person: the plain stem for the pressed one, "bw_" before it for
    // the others, and "1" after it for the portrait.
    EXPECT_TRUE(widget<Picture>("Person10")->pictureFile().endsWith("\\men\\baras.gif"));
    EXPECT_TRUE(widget<Picture>("Person9")->pictureFile().endsWith("\\men\\bw_Baldandorjo.gif"));
    EXPECT_TRUE(widget<Picture>("Portrait")->pictureFile().endsWith("\\men\\baras1.gif"));

    click("Name13");  // a term of two words takes two lines
    EXPECT_EQ(termUnder(12, 1), "нагаса");
    EXPECT_EQ(termUnder(12, 2), "эгэшэ");
    // Person 10 was in colour until now; pressing someone else has to turn that picture grey
    // again.
    EXPECT_TRUE(widget<Picture>("Person10")->pictureFile().endsWith("\\men\\bw_baras.gif"));

    click("Name9");
    // Person 12 had a term of two lines a moment ago. Both labels must be emptied, or the old
    // second line would stay on the screen.
    EXPECT_TRUE(termUnder(12, 1).isEmpty());
    EXPECT_TRUE(termUnder(12, 2).isEmpty());

    click("Person30", Qt::RightButton);  // only the portrait changes
    EXPECT_TRUE(widget<Picture>("Portrait")->pictureFile().endsWith("\\child\\Dolson1.gif"));
    // These are still the words of person 9, pressed last with the left button; the right click on
    // person 30 left them alone.
    EXPECT_EQ(termUnder(10, 1), "дүү");
    EXPECT_EQ(termUnder(10, 2), "хүбүүн");
}

TEST_F(FamilyStagesTest, KinshipQuizGradesTenAnswers) {
    KinshipQuizScreen screen(&form);
    const QString bar = "\\design\\Episode I\\";
    EXPECT_TRUE(
        widget<Picture>("StageButton1")->pictureFile().endsWith(bar + "1 shata_not active.bmp"));
    EXPECT_TRUE(widget<Picture>("StageDictionary")
                    ->pictureFile()
                    .endsWith(bar + "dictionary_not active.bmp"));
    for (int n = 1; n <= 10; ++n) {
        const KinshipQuiz& quiz = screen.quiz();
        // Stops the test if an answer did not lead to the next question, since the later checks
        // all depend on the count.
        ASSERT_EQ(quiz.questionNumber(), n);
        EXPECT_EQ(text("QuestionCounter"), QStringLiteral("Асүүдал %1").arg(n));
        EXPECT_EQ(text(QStringLiteral("Mark%1").arg(quiz.asked())), "?");
        EXPECT_TRUE(widget<Picture>(QStringLiteral("Person%1").arg(quiz.asking()))
                        ->pictureFile()
                        .endsWith(QString::fromLatin1(builtinPerson(quiz.asking()).stem) + ".gif"));
        // The first seven answers are right. After that the slot is moved on by one and wraps
        // round, 1 to 2 and 4 to 1, so it can never be the right one. Seven of ten gives the 70%
        // and the grade 4 below.
        const int slot = n <= 7 ? quiz.rightSlot() : quiz.rightSlot() % 4 + 1;
        click(QStringLiteral("Answer%1").arg(slot));
    }
    // The result has no labels of its own: it is written into the four answer labels, which are
    // moved to the middle of the screen.
    EXPECT_EQ(text("Answer1"), "Танай дүн");
    EXPECT_EQ(text("Answer2"), "10 асуудал\\ 7 зүб харюу");
    EXPECT_EQ(text("Answer3"), "Зүб харюугай хуби:    70%");
    EXPECT_EQ(text("Answer4"), "Сэгнэлтэ:    4");
    EXPECT_EQ(widget("Answer1")->pos(), QPoint(210, 150));
    EXPECT_TRUE(widget<Picture>("Portrait")->pictureFile().endsWith("result.bmp"));
    EXPECT_FALSE(widget("QuestionCounter")->isVisible());
    EXPECT_FALSE(widget("Name1")->isVisible());
    // The bar showed its "not active" pictures during the quiz and becomes usable with the result.
    EXPECT_TRUE(
        widget<Picture>("StageButton2")->pictureFile().endsWith(bar + "2 shata_active.bmp"));
    click("Answer2");  // the result lines no longer answer
    EXPECT_EQ(text("Answer2"), "10 асуудал\\ 7 зүб харюу");
    // home now leaves without asking
    click("StageHome");
    // The screen under test was never given to switchScreen, so a menu found here was opened by
    // the click on home.
    EXPECT_NE(qobject_cast<FamilyMenu*>(currentScreen()), nullptr);
}

// After the result the stage's own button, which shows its usable look,
// starts a new quiz, as stage 4's does.
TEST_F(FamilyStagesTest, KinshipQuizOwnButtonStartsANewQuizAfterTheResult) {
    // On the heap and passed to switchScreen, because the click on the stage's button replaces the
    // current screen.
    switchScreen(new KinshipQuizScreen(&form));
    for (int n = 1; n <= 10; ++n)
        click("Answer1");
    EXPECT_EQ(text("Answer1"), "Танай дүн");
    // Kept only to compare addresses later; it must not be dereferenced once the screen has been
    // replaced.
    QObject* first = currentScreen();
    EXPECT_TRUE(widget<Picture>("StageButton3")->pictureFile().endsWith("3 shata_active.bmp"));
    click("StageButton3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = qobject_cast<KinshipQuizScreen*>(currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(static_cast<QObject*>(again), first);
    EXPECT_EQ(again->quiz().questionNumber(), 1);
}

// The longest term the quiz can offer ends on the screen, beside the stage
// buttons; short ones stay in the column at 685.
TEST_F(FamilyStagesTest, KinshipQuizAnswersEndOnTheScreen) {
    KinshipQuizScreen screen(&form);
    // The labels get fixed texts in place of the drawn answers, so the widths do not depend on
    // which question came up.
    std::array<FamilyLabel*, 4> labels{};
    const QString texts[4] = {"1. аха", "2. хадам үеэлэ хүрьгэн", "3. эжы", "4. үеэлэ бэри"};
    for (std::size_t k = 0; k < 4; ++k) {
        labels[k] = widget<FamilyLabel>(QStringLiteral("Answer%1").arg(k + 1));
        labels[k]->setText(texts[k]);
    }
    labels[1]->adjustSize();
    // Guards the test itself: with a font so narrow that the long term fits at 685, the checks
    // below would prove nothing.
    ASSERT_GT(685 + labels[1]->width(), 800);  // at 685 it would be cut
    KinshipQuizScreen::placeAnswers(labels);
    // The column moves as a whole, so one long term shifts the short ones too. On a screen 800
    // wide the last pixel is 799: a label 120 wide would end at 804 from 685 and has to start at
    // 680 or further left.
    for (FamilyLabel* label : labels) {
        EXPECT_LE(label->geometry().right(), 799) << label->text().toStdString();
        EXPECT_GE(label->x(), 676);
        EXPECT_EQ(label->x(), labels[0]->x());
    }
    // With short texts the column returns to 685, so the place is worked out afresh from the
    // current texts and not from the last position.
    labels[1]->setText("2. эгэшэ");
    KinshipQuizScreen::placeAnswers(labels);
    EXPECT_EQ(labels[1]->pos(), QPoint(685, 370));
}

TEST_F(FamilyStagesTest, KinshipQuizGoesOnWhenThePupilDoesNotFinish) {
    KinshipQuizScreen screen(&form);
    // The question number alone would not show a new draw for question 1; the person asked about
    // must be the same as well.
    const int asked = screen.quiz().asked();
    click("StageHome");  // no message window here: the second answer, go on
    EXPECT_EQ(screen.quiz().questionNumber(), 1);
    EXPECT_EQ(screen.quiz().asked(), asked);
    click("Person1");  // a picture does not answer
    EXPECT_EQ(screen.quiz().questionNumber(), 1);
}

TEST_F(FamilyStagesTest, TwentyQuestionsAnsweredThroughGiveTheGrade) {
    TwentyQuestionsScreen screen(&form);
    // quiz() is null when the question file could not be read, and fileProblem() then tells why.
    ASSERT_NE(screen.quiz(), nullptr) << screen.fileProblem().toStdString();
    EXPECT_FALSE(widget("StageTitle")->isVisible());
    EXPECT_EQ(widget("StageButton4")->geometry(), QRect(650, 290, 41, 43));
    for (int n = 1; n <= 20; ++n) {
        ASSERT_EQ(screen.quiz()->questionNumber(), n);
        EXPECT_TRUE(text("Question").startsWith(QStringLiteral("%1. ").arg(n)));
        const int right = screen.quiz()->shown().right;
        // Fifteen right answers, then five wrong ones: right % 3 + 1 turns 1 into 2 and 3 into 1,
        // never the same slot. 15 of 20 gives the 75%.
        click(QStringLiteral("Answer%1").arg(n <= 15 ? right : right % 3 + 1));
    }
    EXPECT_EQ(text("Question"), "Танай дүн");
    EXPECT_EQ(text("Answer1"), "20 асуудал\\ 15 зүб харюу");
    EXPECT_EQ(text("Answer2"), "Зүб харюугай хуби:    75%");
    EXPECT_EQ(text("Answer3"), "Сэгнэлтэ:    4");
    // Its box beside the result holds the final count, not nothing.
    EXPECT_TRUE(widget("QuestionCounter")->isVisible());
    EXPECT_EQ(text("QuestionCounter"), "Асүүдал 20");
    EXPECT_EQ(text("RightCounter"), "Зүб харюу: 15");
    EXPECT_TRUE(widget<Picture>("StageButton4")
                    ->pictureFile()
                    .endsWith("\\design\\Episode IV\\4 shata_active.bmp"));
    click("StageButton4");  // stage 4 itself starts a new quiz
    auto* again = qobject_cast<TwentyQuestionsScreen*>(currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->quiz()->questionNumber(), 1);
}

TEST_F(FamilyStagesTest, ALongAnswerTakesTwoLinesAndMovesTheOthersDown) {
    // question 29 of the sample file (number 28) has an answer of 53 characters
    auto next = std::make_shared<int>(27);
    // Stands in for the random draw. The counter is raised before use, so the first draw gives 28
    // as long as the file holds more than 28 questions. It is shared, so copies of the function go
    // on counting together.
    TwentyQuestionsScreen screen(&form, [next](int n) { return ++*next % n; });
    ASSERT_NE(screen.quiz(), nullptr);
    const int split = screen.quiz()->shown().right;  // the long answer is the right one
    ASSERT_TRUE(widget("AnswerContinued")->isVisible());
    EXPECT_EQ(widget("AnswerContinued")->pos(),
              widget(QStringLiteral("Answer%1").arg(split))->pos() + QPoint(15, 20));
    // The two labels joined give the whole answer again, so no character may be lost at the break.
    EXPECT_EQ(text(QStringLiteral("Answer%1").arg(split)) + text("AnswerContinued"),
              screen.quiz()->shown().answers[static_cast<std::size_t>(split - 1)]);
    // Answer k normally stands at 150 + 50 * k. Those below the split one move down by 20, the
    // height of the extra line: with a split at 1, answer 2 stands at 270 and answer 3 at 320.
    for (int k = split + 1; k <= 3; ++k)
        EXPECT_EQ(widget(QStringLiteral("Answer%1").arg(k))->y(), 150 + 50 * k + 20);
    click("AnswerContinued");  // the second line counts as the right answer
    EXPECT_EQ(screen.quiz()->rightCount(), 1);
}

TEST_F(FamilyStagesTest, ADamagedQuestionFileIsReportedAndTheStageStaysUsable) {
    testutil::TempFolder folder;
    folder.write("Data/DB/Quests.txt", "3\n\nАсуудал?\nнэгэ\nхоёр\nгурба\nнэгэ\n");
    // Has to come before the screen is built, which reads the file from the current folder. SetUp
    // of the next test puts the sample course back.
    useFolder(folder.path());
    switchScreen(new TwentyQuestionsScreen(&form));
    auto* screen = qobject_cast<TwentyQuestionsScreen*>(currentScreen());
    EXPECT_EQ(screen->quiz(), nullptr);
    EXPECT_EQ(
        screen->fileProblem(),
        "Файл Quests.txt повреждён: в строке 7 должен стоять номер верного ответа, от 1 до 3.");
    click("Answer1");       // nothing to answer, nothing breaks
    click("StageButton2");  // the bar leads on
    EXPECT_NE(qobject_cast<WhoIsWhoScreen*>(currentScreen()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    switchScreen(new TwentyQuestionsScreen(&form));
    // Clears away the former screen first, so that the search by name cannot hit one of its
    // leftover widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click("StageHome");  // and home leaves
    EXPECT_NE(qobject_cast<FamilyMenu*>(currentScreen()), nullptr);
}

TEST_F(FamilyStagesTest, APresentationRunsUntilADoubleClickOnTheBackground) {
    PresentationScreen screen(&form);
    EXPECT_FALSE(widget("Portrait")->isVisible());
    click("Name12");  // not a clickable name
    EXPECT_FALSE(screen.runner().running());
    click("Name30");
    ASSERT_TRUE(screen.runner().running());
    EXPECT_TRUE(widget<QLabel>("Name30")->font().underline());
    EXPECT_TRUE(widget<QLabel>("Name31")->font().underline());
    EXPECT_TRUE(widget<Picture>("Person31")->pictureFile().endsWith("\\child\\Dulma.gif"));
    EXPECT_TRUE(widget("Portrait")->isVisible());
    EXPECT_TRUE(widget<Picture>("StageHome")->pictureFile().endsWith("home_not active.bmp"));
    click("StageButton2");  // the bar is ignored while it runs
    // This screen is on the stack and was never made current, so nullptr means the bar did not
    // open another one.
    EXPECT_EQ(currentScreen(), nullptr);
    click("Name13");
    // A second clickable name must not replace the presentation that is already running.
    EXPECT_EQ(screen.runner().current()->person, 30);

    // The point is relative to the background picture and has to lie where the background is meant
    // to take the double click.
    QTest::mouseDClick(widget("FamilyBackground"), Qt::LeftButton, {}, QPoint(700, 20));
    EXPECT_FALSE(screen.runner().running());
    EXPECT_FALSE(widget("Portrait")->isVisible());
    EXPECT_TRUE(widget<QLabel>("Name30")->font().underline());
    EXPECT_TRUE(widget<Picture>("StageHome")->pictureFile().endsWith("home_active.bmp"));
    EXPECT_TRUE(widget<Picture>("StageButton1")->pictureFile().endsWith("1 shata_active.bmp"));
}

TEST_F(FamilyStagesTest, APresentationWritesItsTermTagsAsItGoes) {
    PresentationScreen screen(&form);
    click("Name22");  // script I: 3 s, then person 29 and the tag "хүбүүн"
    ASSERT_TRUE(screen.runner().running());
    EXPECT_EQ(widget("TermTag1"), nullptr);
    // Waits in real time while events are processed, which lets the script's timer run. The tag is
    // due after 3 s, so 5 s leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(widget("TermTag1") != nullptr, 5000);
    EXPECT_EQ(text("TermTag1"), "хүбүүн");
    EXPECT_EQ(widget("TermTag1")->pos(), QPoint(60, 533));
    EXPECT_TRUE(widget<Picture>("Person29")->pictureFile().endsWith("\\child\\Agbaan.gif"));
    QTest::mouseDClick(widget("FamilyBackground"), Qt::LeftButton, {}, QPoint(700, 20));
    // Checked straight after the double click with no events flushed, so the tags must be gone
    // from the canvas at once.
    EXPECT_EQ(widget("TermTag1"), nullptr);
}

TEST_F(FamilyStagesTest, TheSampleCourseHoldsEveryPictureSoundAndQuestionTheStagesRead) {
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        const BuiltinPerson& person = builtinPerson(p);
        for (const QString& file :
             {person.colourPicture(), person.greyPicture(), person.portraitFile()}) {
            // An empty result means the file was not found in the content folder.
            EXPECT_FALSE(contentFile(familyPath(file)).isEmpty()) << file.toStdString();
        }
    }
    for (int p : clickableNames()) {
        const Presentation& presentation = presentationFor(p);
        SoundDevice sound;
        ASSERT_TRUE(sound.open(familyPath(presentation.sound))) << presentation.sound.toStdString();
        // the recording lasts as long as its script
        const int end = presentation.stepTime(static_cast<int>(presentation.steps.size()));
        // A shorter recording would fall silent while its script is still changing the pictures.
        EXPECT_GE(sound.lengthMs(), end) << presentation.sound.toStdString();
    }
    QString error;
    const auto questions = QuestionFile::read(contentFile(familyPath("\\DB\\Quests.txt")), &error);
    ASSERT_TRUE(questions) << error.toStdString();
    // The test of the long answer draws index 28; with 28 questions or fewer its remainder would
    // wrap round to a different one.
    EXPECT_GE(questions->size(), 30u);
}

}  // namespace
