/*
 * Runs the kinship quiz on screen: it shows the questions, takes the pupil's presses and ends with
 * the result. KinshipQuiz holds the question, the offered terms and the counts, and the screen
 * copies them into its labels. A press on an offered term is judged by the quiz, and the release
 * that follows moves on to the next question or, at the last one, to the result. resultShown_
 * marks the end and switches the answer handling off, while exitState remembers the pupil's reply
 * when asked about going home.
 */
#include "family/stages/kinshipquizscreen.h"

#include <QLabel>

#include "family/builtin/builtinfamily.h"
#include "family/familymenu.h"
#include "family/familysection.h"
#include "family/quiz/quizresult.h"
#include "family/stagebar.h"
#include "platform/fonts.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin::family {

namespace {
constexpr int kAnswerFont = 11;  // 8 points
constexpr int kResultFont = 13;  // 10 points
constexpr int kHeadingFont = 19;
constexpr int kMarkFont = 19;
}  // namespace

KinshipQuizScreen::KinshipQuizScreen(MainWindow* form, QuizDraw draw)
    : ScreenObject(form), quiz_(builtinTerms(), kBuiltinPersons, std::move(draw)) {
    background = make<Picture>();
    background->setObjectName(QStringLiteral("FamilyBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    loadFamilyPicture(background, QStringLiteral("\\design\\Episode I\\fon.bmp"));
    background->show();

    // No QObject owner is passed because stageBar_ frees the bar; the controls themselves go to
    // own().
    stageBar_ =
        std::make_unique<StageBar>(form_, nullptr, canvas(), 3, [this](QWidget* w) { own(w); });
    // The vocabulary stays off for the whole quiz, the result included, since ShowResult turns on
    // stage buttons only.
    stageBar_->setUsable(StageBar::Dictionary, false);
    for (StageBar::Button b : {StageBar::Stage1, StageBar::Stage2, StageBar::Stage3,
                               StageBar::Stage4, StageBar::Stage5}) {
        stageBar_->setUsable(b, false);
    }
    connect(stageBar_.get(), &StageBar::homeChosen, this, &KinshipQuizScreen::goHome);

    portrait = make<Picture>();
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->setGeometry(550, 88, 240, 240);
    portrait->setScaledContents(true);
    portrait->show();

    family_ = std::make_unique<FamilyPictureView>(canvas(), [this](QWidget* w) { own(w); });
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        auto* mark = make<QLabel>();
        mark->setObjectName(QStringLiteral("Mark%1").arg(p));
        mark->move(builtinPerson(p).mark);
        QFont font = courseFont(kMarkFont, true);
        mark->setFont(font);
        mark->setStyleSheet(QStringLiteral("color: red"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        marks_[static_cast<std::size_t>(p - 1)] = mark;
        connect(family_->picture(p), &ActivePicture::released, this,
                [this](Qt::MouseButton button) {
                    // A click on a person never brings the next question, but at the last one it
                    // opens the result as a term does.
                    if (button == Qt::LeftButton) ReleaseAnswer(false);
                });
    }
    for (int k = 1; k <= KinshipQuiz::kOffered; ++k) {
        auto* label = make<FamilyLabel>();
        label->setObjectName(QStringLiteral("Answer%1").arg(k));
        label->setFont(courseFont(kAnswerFont));
        label->move(685, 350 + 20 * (k - 1));
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &FamilyLabel::entered, this, [this, label] {
            // The same labels later carry the result lines, which must not light up under the
            // pointer.
            if (!resultShown_) label->setBackground(kHoverColour);
        });
        connect(label, &FamilyLabel::left, this, [label] { label->setBackground(std::nullopt); });
        connect(label, &FamilyLabel::pressed, this, [this, k](Qt::MouseButton button) {
            if (button == Qt::LeftButton) PressAnswer(k);
        });
        connect(label, &FamilyLabel::released, this, [this](Qt::MouseButton button) {
            if (button == Qt::LeftButton) ReleaseAnswer(true);
        });
        label->show();
        answerLabels[static_cast<std::size_t>(k - 1)] = label;
    }
    questionCounter = make<QLabel>();
    questionCounter->setObjectName(QStringLiteral("QuestionCounter"));
    questionCounter->setFont(courseFont(kAnswerFont));
    questionCounter->move(720, 480);
    rightCounter = make<QLabel>();
    rightCounter->setObjectName(QStringLiteral("RightCounter"));
    rightCounter->setFont(courseFont(kAnswerFont));
    rightCounter->move(720, 500);
    // Comes last because it fills the portrait, marks, labels and counters made above.
    NextQuestion();
}

// Defined here, where StageBar is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
KinshipQuizScreen::~KinshipQuizScreen() = default;

void KinshipQuizScreen::placeAnswers(const std::array<FamilyLabel*, 4>& labels) {
    constexpr int kLeft = 685;
    constexpr int kLeftmost = 677;  // stage button 3 ends at 675
    constexpr int kRightEdge = 798;
    constexpr int kSmallestFont = 8;
    int widest = 0;
    for (FamilyLabel* label : labels) {
        // Back to the full size first, since an earlier question may have left a label in a
        // smaller font.
        label->setFont(courseFont(kAnswerFont));
        label->adjustSize();
        widest = std::max(widest, label->width());
    }
    // A widest label of 100 gives 698, held to 685; 117 gives 681; 130 gives 668, held to 677,
    // which leaves 121 for each label.
    const int left = std::clamp(kRightEdge - widest, kLeftmost, kLeft);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        FamilyLabel* label = labels[k];
        // Only a label that is still too wide shrinks, from 10 down to 8; at 8 the loop stops even
        // if the text does not fit.
        for (int size = kAnswerFont - 1;
             label->width() > kRightEdge - left && size >= kSmallestFont; --size) {
            label->setFont(courseFont(size));
            label->adjustSize();
        }
        label->move(left, 350 + 20 * static_cast<int>(k));
    }
}

void KinshipQuizScreen::NextQuestion() {
    family_->showFamily();
    for (QLabel* mark : marks_)
        mark->clear();
    quiz_.nextQuestion();
    const int x = quiz_.asking();
    const int y = quiz_.asked();
    family_->setColoured(x, true);
    family_->setColoured(y, true);
    loadFamilyPicture(portrait, builtinPerson(y).portraitFile());
    QLabel* mark = marks_[static_cast<std::size_t>(y - 1)];
    mark->setText(QStringLiteral("?"));
    mark->adjustSize();
    mark->show();
    for (int k = 1; k <= KinshipQuiz::kOffered; ++k) {
        answerLabels[static_cast<std::size_t>(k - 1)]->setText(quiz_.slotText(k));
    }
    // Measures the labels, so their new texts must be set before.
    placeAnswers(answerLabels);
    questionCounter->setText(questionCounterText(quiz_.questionNumber()));
    questionCounter->adjustSize();
    questionCounter->show();
    rightCounter->setText(rightCounterText(quiz_.rightCount()));
    rightCounter->adjustSize();
    rightCounter->show();
}

void KinshipQuizScreen::PressAnswer(int slot) {
    if (resultShown_) return;
    quiz_.press(slot);
}

void KinshipQuizScreen::ReleaseAnswer(bool onSlot) {
    // 7 stands for a declined wish to finish, and the next release drops it.
    if (exitState == 7) exitState = 0;
    if (resultShown_) return;
    if (quiz_.questionNumber() < KinshipQuiz::kLength) {
        if (onSlot) NextQuestion();
    } else {
        ShowResult();
    }
}

void KinshipQuizScreen::goHome() {
    if (quiz_.questionNumber() == KinshipQuiz::kLength || exitState == 6 || resultShown_) {
        switchScreen(new FamilyMenu(form_));
        return;
    }
    // A reply of 1 ends the quiz early. The shown question counts too, so 2 right at question 4
    // make 50 % and grade 3.
    if (ShowMsgWnd(finishQuestion(), QString(), 3) == 1) {
        exitState = 6;
        ShowResult();
    } else {
        exitState = 7;
    }
}

void KinshipQuizScreen::ShowResult() {
    // Set before anything else so that PressAnswer, ReleaseAnswer and the hover colour leave the
    // labels alone from here on.
    resultShown_ = true;
    // Stage 3 is not in the list because setUsable refuses the own stage until letOwnStageRestart
    // is called.
    for (StageBar::Button b :
         {StageBar::Stage1, StageBar::Stage2, StageBar::Stage4, StageBar::Stage5}) {
        stageBar_->setUsable(b, true);
    }
    stageBar_->letOwnStageRestart();  // as on stage 4: a new quiz
    questionCounter->hide();
    rightCounter->hide();
    const QuizResult result = quiz_.result();
    const QString lines[4] = {resultHeading(), resultCountLine(result), resultPercentLine(result),
                              resultGradeLine(result)};
    for (int k = 0; k < 4; ++k) {
        FamilyLabel* label = answerLabels[static_cast<std::size_t>(k)];
        label->setText(lines[k]);
        label->setFont(courseFont(k == 0 ? kHeadingFont : kResultFont));
        // The pointer may still rest on the term just clicked, which would otherwise keep its
        // hover colour.
        label->setBackground(std::nullopt);
        label->unsetCursor();
        label->adjustSize();
        label->move(210, 150 + 50 * k);
    }
    family_->setVisible(false);
    for (QLabel* mark : marks_)
        mark->hide();
    // The frame shows the result's picture, not the last asked person.
    loadFamilyPicture(portrait, QStringLiteral("\\design\\Episode I\\result.bmp"));
}

}  // namespace tavolin::family
