/*
 * Runs a word game that starts in learning mode, goes over to a test and ends in a result table
 * laid over the same canvas. A derived constructor calls build(), which makes the labels and
 * buttons once; later steps show, hide, fill and raise these same widgets. During a test, WordTest
 * holds the questions and counts, while stage_ here says which drawing and words are shown, so
 * setStage() has to follow the test before redraw() and showQuestion() run. A finished test of a
 * signed-in pupil goes through waiting_ into the shared file, and from there into table_ and the
 * result rows.
 */
#include "greetings/games/wordgamescreen.h"

#include <QLabel>
#include <QRandomGenerator>

#include "greetings/games/gameframe.h"
#include "greetings/games/gamesound.h"
#include "greetings/games/gamesurface.h"
#include "greetings/games/wordlabel.h"
#include "greetings/sharedtable.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"
#include "platform/textcodec.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {
namespace {

const QColor kStageColour(230, 115, 0);
const QColor kCurrentStageColour(255, 0, 0);

// Font sizes of the course are in points of a 96-dpi screen.
int pixels(int points) {
    // One point is 4/3 pixel at 96 dpi, and the added 1 makes the integer division round to the
    // nearest pixel: 14 points give 57 / 3 = 19, 10 points give 41 / 3 = 13.
    return (points * 4 + 1) / 3;
}

QFont wordFont(int points) {
    QFont font;
    // Qt takes the first of these families that is installed, so the later names are fallbacks.
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                      QStringLiteral("DejaVu Serif")});
    font.setPixelSize(pixels(points));
    font.setItalic(true);
    return font;
}

void setColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel* plainLabel(QWidget* parent, int points, bool bold, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(courseFont(pixels(points), bold));
    setColour(label, colour);
    return label;
}

}  // namespace

WordGameScreen::WordGameScreen(MainWindow* form, GameFrame* frame, WordGameSetup setup,
                               RandomSource random)
    : ScreenObject(form),
      frame_(frame),
      setup_(std::move(setup)),
      test_(setup_.words, setup_.questionsPerStage, std::move(random)),
      table_(static_cast<int>(setup_.words.size())) {}

WordGameScreen::~WordGameScreen() {
    // A last quiet try for a result the pupil chose not to wait for.
    if (!waiting_.isEmpty()) {
        // The outcome is dropped and nothing is shown, because the screen is already going away.
        // The merge works on a table of its own, which ends with this block.
        if (const auto file = resultFile()) {
            ResultTable merged(table_.stageCount());
            int row = -1;
            SharedFileUpdate(*file).apply(mergeWaiting(&merged, &row));
        }
    }
    // build() hid the form's background picture, so it is shown again here and put behind the
    // other widgets.
    if (form_->Image1) {
        form_->Image1->show();
        form_->Image1->lower();
    }
}

// Empty when the shared table's file cannot be had; a caller that wants to tell the pupil why
// passes `error`.
std::optional<QString> WordGameScreen::resultFile(QString* error) const {
    return greetings::SharedTable::file(setup_.folder + QStringLiteral("res.txt"), error);
}

// This cannot move into the base constructor: stageLabelPlace() is pure virtual and
// createOwnControls() is a hook, and neither reaches the derived game until its own constructor
// runs.
void WordGameScreen::build() {
    if (form_->Image1) form_->Image1->hide();
    surface_ = new GameSurface(canvas());
    own(surface_);
    surface_->show();
    surface_->raise();

    // Read as it stands; nothing is written before a result is stored.
    if (const auto file = resultFile()) table_.load(*file);
    createResultRows();

    for (int s = 0; s < setup_.words.size(); ++s) {
        QLabel* label = plainLabel(canvas(), 14, false, kStageColour);
        own(label);
        label->setObjectName(QStringLiteral("stage%1").arg(s + 1));
        label->setText(stageCaption(s));
        label->adjustSize();
        label->move(stageLabelPlace(s));
        label->show();
        stageLabels_.append(label);
    }
    questionLabel_ = plainLabel(canvas(), 12, true, QColor(221, 111, 0));
    questionLabel_->setObjectName(QStringLiteral("question"));
    own(questionLabel_);
    questionLabel_->move(setup_.questionPlace);
    scoreLabel_ = plainLabel(canvas(), 11, false, Qt::black);
    scoreLabel_->setObjectName(QStringLiteral("score"));
    own(scoreLabel_);
    scoreLabel_->move(setup_.scorePlace);

    // The stage with the most words decides how many labels are made. They serve all stages, and
    // redraw() hides those beyond the current stage's words.
    int most = 0;
    for (const QStringList& words : setup_.words)
        most = qMax(most, static_cast<int>(words.size()));
    for (int n = 1; n <= most; ++n) {
        auto* label = new WordLabel(canvas(), n);
        own(label);
        connect(label, &WordLabel::entered, this, [this, n] { wordHovered(n, true); });
        connect(label, &WordLabel::left, this, [this, n] { wordHovered(n, false); });
        // A click counts only in a test and a double click only in learning, so the two gestures
        // never compete. The label number is captured by value and is 1-based, as WordTest
        // expects.
        connect(label, &WordLabel::clicked, this, [this, n] {
            if (!learning_) answer(n);
        });
        connect(label, &WordLabel::doubleClicked, this, [this, n] {
            if (learning_) pronounce(n);
        });
        wordLabels_.append(label);
    }

    playButton_ = make<ActivePicture>();
    playButton_->setObjectName(QStringLiteral("play"));
    playButton_->setGeometry(675, 530, 115, 47);
    playButton_->load(setup_.folder + QStringLiteral("nadahaa.jpg"));
    // The release counts only inside the picture, so a pupil can press, drag off the button and
    // let go without starting a test.
    connect(playButton_, &ActivePicture::released, this, [this](Qt::MouseButton, QPoint pos) {
        if (playButton_->rect().contains(pos)) startTest();
    });
    playButton_->show();
    closeButton_ = make<ActivePicture>();
    closeButton_->setObjectName(QStringLiteral("closeResults"));
    closeButton_->setGeometry(QRect(setup_.closePlace, QSize(115, 47)));
    closeButton_->load(setup_.folder + QStringLiteral("close0_2.bmp"));
    connect(closeButton_, &ActivePicture::released, this, [this](Qt::MouseButton, QPoint pos) {
        if (closeButton_->rect().contains(pos)) closeResults();
    });
    closeButton_->hide();
    createOwnControls();
}

void WordGameScreen::createResultRows() {
    // One column for the login, one for each stage and one for the total. With three stages that
    // is columns 0 to 4: column 3 is the third stage and stands at stageLeft + 2 * stageStep.
    const int columns = static_cast<int>(setup_.words.size()) + 2;
    for (int i = 1; i <= ResultTable::kRows; ++i) {
        QVector<QLabel*> row;
        for (int c = 0; c < columns; ++c) {
            QLabel* label = plainLabel(canvas(), 10, false, Qt::black);
            own(label);
            label->setObjectName(QStringLiteral("result%1_%2").arg(i).arg(c));
            const int top = setup_.rowTop + setup_.rowStep * i;
            const int left = c == 0             ? setup_.loginLeft
                             : c == columns - 1 ? setup_.totalLeft
                                                : setup_.stageLeft + setup_.stageStep * (c - 1);
            label->move(left, top);
            label->hide();
            row.append(label);
        }
        resultRows_.append(row);
    }
    fillResultRows(-1);
}

// Copies table_ into the labels and paints row `newRow` (0-based) red. With -1 no row matches, so
// all are black and an earlier red mark is cleared. Has to be called after each change of table_
// that should be seen.
void WordGameScreen::fillResultRows(int newRow) {
    for (int i = 0; i < ResultTable::kRows; ++i) {
        const ResultRow& result = table_.row(i);
        QVector<QLabel*>& row = resultRows_[i];
        const int columns = static_cast<int>(row.size());
        for (int c = 0; c < columns; ++c) {
            QString text;
            // value() yields an empty text where a row has no entry for the stage, so short rows
            // leave their cells blank.
            text = c == 0             ? result.login
                   : c == columns - 1 ? result.totalText
                                      : result.stageTexts.value(c - 1);
            row[c]->setText(text);
            row[c]->adjustSize();
            setColour(row[c], i == newRow ? QColor(255, 0, 0) : QColor(Qt::black));
        }
    }
}

QString WordGameScreen::shownQuestion(int, int, const QString& word) const {
    return word;
}

int WordGameScreen::wordFontSize(int, int) const {
    return 18;
}

QString WordGameScreen::stageCaption(int stage) const {
    return QStringLiteral("%1 шата").arg(stage + 1);
}

void WordGameScreen::wordHovered(int, bool) {}

// Changes the drawing and the stage colours but not the word labels or the test. Callers follow it
// with redraw(), and `stage` must be a real stage, not the count that stands for a finished test.
void WordGameScreen::setStage(int stage) {
    stage_ = stage;
    setStageColours();
    surface_->setDrawing(loadPicture(stagePicture(stage)), stagePicture(stage));
}

// After the test stage_ equals the number of stages, so no label matches and none stays red.
void WordGameScreen::setStageColours() {
    for (int s = 0; s < stageLabels_.size(); ++s)
        setColour(stageLabels_[s], s == stage_ ? kCurrentStageColour : kStageColour);
}

void WordGameScreen::redraw() {
    if (frame_) frame_->bringButtonsToFront();
    for (QLabel* label : stageLabels_)
        label->raise();
    playButton_->raise();
    // A finished test leaves stage_ one past the last stage. The bound keeps the lookup valid, for
    // example 3 becomes 2 with three stages, and the check in the loop then hides the labels
    // instead of using that stage's places.
    const QStringList& words = setup_.words[qBound(0, stage_, int(setup_.words.size()) - 1)];
    for (int n = 1; n <= wordLabels_.size(); ++n) {
        WordLabel* label = wordLabels_[n - 1];
        if (n > words.size() || resultsShown_ || stage_ >= setup_.words.size()) {
            label->hide();
            continue;
        }
        label->setFont(wordFont(wordFontSize(stage_, n)));
        // In a test the words are masked, so the pupil has to know the place in the drawing and
        // cannot read the answer.
        label->setText(learning_ ? shownWord(words[n - 1]) : QStringLiteral("???"));
        label->adjustSize();
        label->move(setup_.places[stage_][n - 1]);
        label->show();
        label->raise();
    }
    // Comes after the word labels have been placed and raised, so a game's own controls can be
    // arranged around or above them.
    placeOwnControls();
    surface_->update();
}

void WordGameScreen::pronounce(int number) {
    const QString sound = wordSound(stage_, number);
    if (gameSoundExists(sound)) playGameSound(sound);
}

// Also restarts a test that is under way, since test_.start() clears the counters. While the
// result table is open the call is ignored, as the test's widgets are hidden then.
void WordGameScreen::startTest() {
    if (resultsShown_) return;
    learning_ = false;
    test_.start();
    playButton_->load(setup_.folder + QStringLiteral("ahinhan naadaha.jpg"));
    setStage(0);
    // The hook runs before redraw(), so what the game changes in it already counts for the fonts,
    // places and own controls laid out there.
    testStarted();
    redraw();
    showQuestion();
    updateScore();
    showTestLabels(true);
}

void WordGameScreen::showTestLabels(bool shown) {
    questionLabel_->setVisible(shown);
    scoreLabel_->setVisible(shown);
    if (shown) {
        questionLabel_->raise();
        scoreLabel_->raise();
    }
}

// Needs a running test and stage_ equal to the test's stage, because both the asked word and the
// label loop depend on it. All labels of the stage are masked again for the new question.
void WordGameScreen::showQuestion() {
    const int number = test_.askedNumber();
    questionLabel_->setText(shownQuestion(stage_, number, shownWord(test_.askedWord())));
    questionLabel_->adjustSize();
    for (int n = 1; n <= setup_.words[stage_].size(); ++n)
        wordLabels_[n - 1]->setText(QStringLiteral("???"));
}

void WordGameScreen::updateScore() {
    scoreLabel_->setText(
        QStringLiteral("Асуудал: %1\nЗүб харюу: %2").arg(test_.asked()).arg(test_.right()));
    scoreLabel_->adjustSize();
}

void WordGameScreen::answer(int number) {
    if (learning_ || !test_.running()) return;
    // The upper bound is exclusive, so k is 1 to 4; the same number picks the sound from the
    // folder for right or for wrong answers.
    const int k = QRandomGenerator::global()->bounded(1, 5);
    // This call already moves the test on to its next question, stage or end. The score is updated
    // first, and the flags in the result then tell which part of the screen has to follow.
    const WordTest::Answer result = test_.answer(number);
    playGameSound(result.right ? QStringLiteral("./sound/ex/5/%1.mp3").arg(k)
                               : QStringLiteral("./sound/ex/2/%1.mp3").arg(k));
    updateScore();
    if (result.finished) {
        finishTest();
        // Leaving here matters: stage_ is now past the last stage, and showQuestion() would index
        // the words with it.
        return;
    }
    if (result.stageChanged) {
        setStage(test_.stage());
        stageChanged();
        showTestLabels(true);
        redraw();
    }
    showQuestion();
}

void WordGameScreen::finishTest() {
    stage_ = test_.stageCount();
    setStageColours();
    // A sign-in with an empty login counts as none, so no nameless row reaches the shared file.
    const bool signedIn = globals().signedIn && !globals().currentLogin.isEmpty();
    QString message;
    int row = -1;
    if (signedIn) {
        waiting_.append({globals().currentLogin, test_.stageRight()});
        row = storeWaiting(&message);
    } else {
        // This row goes into table_ only, under "?". It is not added to waiting_, so no later
        // store picks it up.
        row = table_.insert(QStringLiteral("?"), test_.stageRight());
        message = QStringLiteral(
            "Танай нэрэ мэдэгдэнэгүй: үрэ дүн энэ удаада харагдаха, "
            "харин хадагалагдахагүй.");
    }
    fillResultRows(markNewRow_ ? row : -1);
    // Called before the result table covers the screen, so controls the hook shows are hidden
    // again by showResultTable().
    testFinished(row);
    showResultTable();
    if (!message.isEmpty()) ShowMsgWnd(message, QString(), 1);
}

// Builds the step that SharedFileUpdate runs on the file's present content, so rows other pupils
// stored meanwhile are kept. The step holds `merged`, `row` and this screen by pointer, so all
// three must outlive the update.
SharedFileUpdate::Merge WordGameScreen::mergeWaiting(ResultTable* merged, int* row) const {
    return [this, merged, row](const std::optional<QByteArray>& now) -> std::optional<QByteArray> {
        merged->parse(now ? text::decode(*now) : QString());
        bool entered = false;
        for (const WaitingResult& result : waiting_) {
            *row = merged->insert(result.login, result.stages);
            // One accepted result is enough to write the file. If the first of two waiting results
            // enters and the second is too low, `row` ends as -1 but the table is still written.
            entered = entered || *row >= 0;
        }
        if (!entered) return std::nullopt;  // lower than every stored result
        return merged->bytes();
    };
}

int WordGameScreen::storeWaiting(QString* message) {
    const auto file = resultFile(message);
    if (!file) {
        // The rows have to be inserted before waiting_ is cleared, because they are read from it.
        // The result is then seen once and not tried again.
        const int row = showWaitingLocally();
        waiting_.clear();
        return row;
    }
    ResultTable merged(table_.stageCount());
    int row = -1;
    switch (greetings::SharedTable::store(*file, mergeWaiting(&merged, &row), message)) {
        case greetings::SharedTable::Outcome::Stored:
            // table_ takes the merged table, so the screen shows what was written, including rows
            // added by others.
            table_ = merged;
            waiting_.clear();
            return row;
        case greetings::SharedTable::Outcome::Kept:
            // Here waiting_ keeps its results: the next showResults(), the next finished test or
            // the destructor tries them again.
            return showWaitingLocally();
        case greetings::SharedTable::Outcome::Failed:
            break;
    }
    row = showWaitingLocally();
    waiting_.clear();
    return row;
}

// The table as last read with the waiting results in it, for the screen only.
int WordGameScreen::showWaitingLocally() {
    // The inserts start from a new read of the file, since table_ may still hold the same waiting
    // rows from an earlier try.
    if (const auto file = resultFile()) table_.load(*file);
    int row = -1;
    for (const WaitingResult& result : waiting_)
        row = table_.insert(result.login, result.stages);
    return row;
}

void WordGameScreen::showResults() {
    QString message;
    if (!waiting_.isEmpty()) {
        const int row = storeWaiting(&message);
        fillResultRows(markNewRow_ ? row : -1);
    } else if (const auto file = resultFile()) {
        table_.load(*file);
        fillResultRows(-1);
    }
    showResultTable();
    if (!message.isEmpty()) ShowMsgWnd(message, QString(), 1);
}

void WordGameScreen::showResultTable() {
    if (frame_) frame_->setHomeHint(QStringLiteral("Эхиндэ бусаха"));
    resultsShown_ = true;
    // Closing leads back to learning or to an unfinished test, so the button is offered only while
    // questions are left.
    closeButton_->setVisible(test_.asked() < test_.totalQuestions());
    for (WordLabel* label : wordLabels_)
        label->hide();
    scoreLabel_->hide();
    questionLabel_->hide();
    for (QLabel* label : stageLabels_)
        label->hide();
    playButton_->hide();
    setOwnControlsVisible(false);
    if (form_->Image1) {
        form_->Image1->load(setup_.folder + setup_.resultsPicture);
        form_->Image1->show();
        // The order of raising builds the layers: the background covers the game, the table's
        // labels go above it, then the close button and the frame's buttons. Raised later, the
        // background would hide them.
        form_->Image1->raise();
    }
    for (const QVector<QLabel*>& row : resultRows_) {
        for (QLabel* label : row) {
            label->show();
            label->raise();
        }
    }
    closeButton_->raise();
    if (frame_) frame_->bringButtonsToFront();
}

void WordGameScreen::closeResults() {
    // Has to be cleared before redraw() below, which keeps the word labels hidden as long as it is
    // set.
    resultsShown_ = false;
    closeButton_->hide();
    for (const QVector<QLabel*>& row : resultRows_)
        for (QLabel* label : row)
            label->hide();
    if (!learning_) showTestLabels(true);
    playButton_->show();
    for (QLabel* label : stageLabels_)
        label->show();
    setOwnControlsVisible(true);
    if (form_->Image1) form_->Image1->hide();
    redraw();
    // redraw() does not set the question text, so a test that was interrupted gets its current
    // question back here. The test itself has not moved, and the same word is asked.
    if (!learning_ && test_.running()) showQuestion();
}

}  // namespace tavolin
