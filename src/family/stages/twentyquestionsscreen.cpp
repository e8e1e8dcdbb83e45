/*
 * Runs the quiz on one screen. The constructor builds the labels and the bar, reads the questions
 * and shows the first one. A press on an answer goes to the quiz and paints the answer red; the
 * release then asks the quiz whether it is over, and either showQuestion or ShowResult follows.
 * ShowResult reuses the question and answer labels, so the mouse handlers test for a finished quiz
 * before they act. quiz_ is empty when the questions could not be read, and exitState remembers
 * how the pupil answered the question asked on the way home.
 */
#include "family/stages/twentyquestionsscreen.h"

#include <QLabel>
#include <QTimer>

#include "family/familymenu.h"
#include "family/familysection.h"
#include "family/quiz/questionfile.h"
#include "family/quiz/quizresult.h"
#include "family/stagebar.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin::family {

namespace {

// The two sizes are the points scaled by 96/72: 14 gives 18.7, rounded to 19, and 10 gives 13.3,
// rounded to 13.
constexpr int kQuestionFont = 19;  // 14 points
constexpr int kAnswerFont = 13;    // 10 points
constexpr int kCounterFont = 11;

struct BarPlace {
    StageBar::Button button;
    // Left, top, width and height, so Help covers x 763 to 787 and y 416 to 440.
    QRect rect;
};

// This stage places the bar's buttons in a column of its own.
constexpr BarPlace kBarPlaces[] = {
    {StageBar::Help, {763, 416, 25, 25}},   {StageBar::Dictionary, {730, 416, 29, 27}},
    {StageBar::Home, {690, 418, 34, 26}},   {StageBar::Stage1, {550, 200, 39, 40}},
    {StageBar::Stage2, {595, 215, 41, 43}}, {StageBar::Stage3, {630, 250, 40, 42}},
    {StageBar::Stage4, {650, 290, 41, 43}}, {StageBar::Stage5, {648, 337, 40, 41}},
};

const QColor kAnswerHover(0, 0, 255);

}  // namespace

TwentyQuestionsScreen::TwentyQuestionsScreen(MainWindow* form, QuizDraw draw) : ScreenObject(form) {
    background = make<Picture>();
    background->setObjectName(QStringLiteral("QuizBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    loadFamilyPicture(background, QStringLiteral("\\design\\Episode IV\\fon.bmp"));
    background->show();

    // No own stage: once the result is shown, stage 4 too starts a new quiz.
    stageBar_ = std::make_unique<StageBar>(
        form_, nullptr, canvas(), 0, [this](QWidget* w) { own(w); },
        QStringLiteral("\\design\\Episode IV\\"));
    stageBar_->title()->hide();
    for (const BarPlace& place : kBarPlaces) {
        stageBar_->button(place.button)->setGeometry(place.rect);
        stageBar_->button(place.button)->setScaledContents(true);
        // The comparison depends on the enum's order: a button from Stage1 upwards counts as a
        // stage. Stages and Dictionary start locked; makeBarUsable later frees the five stages but
        // leaves Dictionary as it is.
        if (place.button >= StageBar::Stage1 || place.button == StageBar::Dictionary)
            stageBar_->setUsable(place.button, false);
    }
    stageBar_->button(StageBar::Dictionary)->setToolTip(QString());
    connect(stageBar_.get(), &StageBar::homeChosen, this, &TwentyQuestionsScreen::goHome);

    questionCounter = make<QLabel>();
    questionCounter->setObjectName(QStringLiteral("QuestionCounter"));
    questionCounter->setFont(courseFont(kCounterFont));
    questionCounter->move(720, 280);
    rightCounter = make<QLabel>();
    rightCounter->setObjectName(QStringLiteral("RightCounter"));
    rightCounter->setFont(courseFont(kCounterFont));
    rightCounter->move(720, 300);

    questionLabel = make<FamilyLabel>();
    questionLabel->setObjectName(QStringLiteral("Question"));
    questionLabel->setFont(courseFont(kQuestionFont));
    // Answers are numbered 1 to 3 in the quiz and in the object names but 0 to 2 in the array,
    // hence the k - 1.
    for (int k = 1; k <= 3; ++k) {
        auto* label = make<FamilyLabel>();
        label->setObjectName(QStringLiteral("Answer%1").arg(k));
        label->setFont(courseFont(kAnswerFont));
        label->setCursor(Qt::PointingHandCursor);
        answerLabels[static_cast<std::size_t>(k - 1)] = label;
    }
    continuationLabel = make<FamilyLabel>();
    continuationLabel->setObjectName(QStringLiteral("AnswerContinued"));
    continuationLabel->setFont(courseFont(kAnswerFont));
    continuationLabel->setCursor(Qt::PointingHandCursor);
    // The fourth pass wires the continuation line. Its lambda reads splitAnswer_ when the mouse
    // event arrives, not now, because the split answer changes from question to question.
    for (int k = 1; k <= 4; ++k) {
        FamilyLabel* label =
            k <= 3 ? answerLabels[static_cast<std::size_t>(k - 1)] : continuationLabel;
        // the continuation belongs to the answer that was split
        const auto answer = [this, k] { return k <= 3 ? k : splitAnswer_; };
        // Once the quiz is finished the same labels hold result lines, which must not light up
        // under the mouse.
        connect(label, &FamilyLabel::entered, this, [this, answer] {
            if (quiz_ && !quiz_->finished()) paintAnswer(answer(), kAnswerHover);
        });
        connect(label, &FamilyLabel::left, this, [this, answer] {
            if (quiz_ && !quiz_->finished()) paintAnswer(answer(), std::nullopt);
        });
        connect(label, &FamilyLabel::pressed, this, [this, answer](Qt::MouseButton button) {
            if (button == Qt::LeftButton) pressAnswer(answer());
        });
        // The release needs no answer number, since the quiz was told it by the press.
        connect(label, &FamilyLabel::released, this, [this](Qt::MouseButton button) {
            if (button == Qt::LeftButton) releaseAnswer();
        });
    }

    auto questions = QuestionFile::read(contentFile(familyPath(QStringLiteral("\\DB\\Quests.txt"))),
                                        &fileProblem_);
    if (!questions) {
        // Without a quiz ShowResult is never reached, so the stage buttons are freed here;
        // otherwise the pupil could only go home.
        makeBarUsable();
        // told once the screen is on show, so that the pupil sees where he is
        QTimer::singleShot(0, this, [this] { ShowMsgWnd(fileProblem_, QString(), 1); });
        return;
    }
    quiz_.emplace(std::move(*questions), std::move(draw));
    // showQuestion reads the quiz's shown question, so one has to be drawn first.
    quiz_->nextQuestion();
    showQuestion();
}

// Defined here because the header only declares StageBar, and the unique_ptr needs the complete
// type to delete it.
TwentyQuestionsScreen::~TwentyQuestionsScreen() = default;

// Numbers outside 1 to 3 are ignored, which covers the 0 that the continuation line gives when no
// answer is split. If answer 2 is split, the mouse over either of its lines colours both. No
// colour means an empty style sheet, which brings back the label's own colour.
void TwentyQuestionsScreen::paintAnswer(int answer, std::optional<QColor> colour) {
    if (answer < 1 || answer > 3) return;
    const QString style = colour ? QStringLiteral("color: %1").arg(colour->name()) : QString();
    answerLabels[static_cast<std::size_t>(answer - 1)]->setStyleSheet(style);
    if (answer == splitAnswer_) continuationLabel->setStyleSheet(style);
}

void TwentyQuestionsScreen::NextQuestion() {
    quiz_->nextQuestion();
    showQuestion();
}

// Rebuilds the whole question from the quiz's state, so it can be called for a new question or to
// redraw the same one. Styles and the split are cleared first, since a press or an earlier
// question may have left them set.
void TwentyQuestionsScreen::showQuestion() {
    const QuizQuestion& question = quiz_->shown();
    for (FamilyLabel* label : answerLabels)
        label->setStyleSheet(QString());
    questionLabel->setStyleSheet(QString());
    continuationLabel->setStyleSheet(QString());
    continuationLabel->clear();
    continuationLabel->hide();
    splitAnswer_ = 0;
    questionLabel->setText(
        QStringLiteral("%1. %2").arg(quiz_->questionNumber()).arg(question.text));
    questionLabel->adjustSize();
    questionLabel->move(210, 150);
    questionLabel->show();
    // Answers stand at y 200, 250 and 300. If answer 1 is split, its second line goes to 220 and
    // the shift moves the other two to 270 and 320. There is one continuation label, so the layout
    // has room for one split answer.
    int shift = 0;
    for (int j = 2; j <= 4; ++j) {
        FamilyLabel* label = answerLabels[static_cast<std::size_t>(j - 2)];
        const AnswerLines lines = splitAnswer(question.answers[static_cast<std::size_t>(j - 2)]);
        label->setText(lines.first);
        label->adjustSize();
        label->move(215, 100 + 50 * j + shift);
        label->show();
        if (!lines.second.isEmpty()) {
            continuationLabel->setText(lines.second);
            continuationLabel->adjustSize();
            continuationLabel->move(230, label->y() + 20);
            continuationLabel->show();
            splitAnswer_ = j - 1;
            shift = 20;
        }
    }
    questionCounter->setText(questionCounterText(quiz_->questionNumber()));
    questionCounter->adjustSize();
    questionCounter->show();
    rightCounter->setText(rightCounterText(quiz_->rightCount()));
    rightCounter->adjustSize();
    rightCounter->show();
}

void TwentyQuestionsScreen::pressAnswer(int answer) {
    if (!quiz_ || quiz_->finished()) return;
    paintAnswer(answer, QColor(255, 0, 0));
    quiz_->press(answer);
}

// Called for a mouse release and by goHome when the quiz says Skip. A refused exit (state 7) is
// forgotten here, before the quiz is tested.
void TwentyQuestionsScreen::releaseAnswer() {
    if (exitState == 7) exitState = 0;
    if (!quiz_ || quiz_->finished()) return;
    if (quiz_->release())
        ShowResult();
    else
        showQuestion();
}

void TwentyQuestionsScreen::goHome() {
    // State 6 means that the pupil has already ended the quiz early and seen the result, so home
    // leaves without asking again.
    if (!quiz_ || exitState == 6) {
        switchScreen(new FamilyMenu(form_));
        return;
    }
    switch (quiz_->home()) {
        case TwentyQuestions::HomeAction::Leave:
            switchScreen(new FamilyMenu(form_));
            return;
        case TwentyQuestions::HomeAction::Ask:
            // Reply 1 ends the quiz and shows the result on this screen, and the next home press
            // leaves. With another reply the question stays as it was.
            if (ShowMsgWnd(finishQuestion(), QString(), 3) == 1) {
                exitState = 6;
                // Must come before ShowResult, which takes its figures from the quiz; it is also
                // what silences the answer labels' handlers.
                quiz_->finishEarly();
                ShowResult();
            } else {
                exitState = 7;
            }
            return;
        case TwentyQuestions::HomeAction::Skip:
            releaseAnswer();
            return;
    }
}

void TwentyQuestionsScreen::makeBarUsable() {
    for (StageBar::Button b : {StageBar::Stage1, StageBar::Stage2, StageBar::Stage3,
                               StageBar::Stage4, StageBar::Stage5}) {
        stageBar_->setUsable(b, true);
    }
}

// Reached from the last release and from an early finish. The heading takes the question's place,
// and the three result lines take the unshifted answer places at y 200, 250 and 300.
void TwentyQuestionsScreen::ShowResult() {
    makeBarUsable();
    // The counters stay in their box with the final count, which would
    // otherwise stand empty beside the result.
    questionCounter->setText(questionCounterText(quiz_->questionNumber()));
    questionCounter->adjustSize();
    rightCounter->setText(rightCounterText(quiz_->rightCount()));
    rightCounter->adjustSize();
    splitAnswer_ = 0;
    const QuizResult result = quiz_->result();
    questionLabel->setText(resultHeading());
    questionLabel->adjustSize();
    questionLabel->move(210, 150);
    const QString lines[3] = {resultCountLine(result), resultPercentLine(result),
                              resultGradeLine(result)};
    for (int k = 0; k < 3; ++k) {
        FamilyLabel* label = answerLabels[static_cast<std::size_t>(k)];
        label->setText(lines[k]);
        label->setStyleSheet(QString());
        // The lines can no longer be pressed, so the pointing hand goes.
        label->unsetCursor();
        label->adjustSize();
        label->move(215, 200 + 50 * k);
    }
    continuationLabel->hide();
}

}  // namespace tavolin::family
