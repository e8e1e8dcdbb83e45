/*
 * Runs the clothes game on top of WordGameScreen, which is given the word tables and layout and
 * calls back through the overrides for file names, places and hover effects. Three thumbnails
 * switch stages while learning; the test hides them, and they return when the pupil goes back to
 * learning. The flags learning_ and resultsShown_ decide what a thumbnail, a hover or the home
 * button may do. Stages count from 0 inside the class and from 1 in file names and thumbnail
 * numbers.
 */
#include "greetings/clothesgame/clothesgamescreen.h"

#include <QLabel>

#include "greetings/clothesgame/clothesgamedata.h"
#include "greetings/games/gameframe.h"
#include "greetings/games/gamesurface.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {
namespace {

QString folderFile(const QString& name) {
    return QLatin1String(ClothesGameScreen::kFolder) + name;
}

// questionPlace and scorePlace hold the positions for the first two stages; placeOwnControls()
// repeats them and has other ones for the third, so a change here must be made there too.
WordGameSetup clothesSetup() {
    WordGameSetup setup;
    setup.folder = QLatin1String(ClothesGameScreen::kFolder);
    setup.words = clothesgame::words();
    setup.places = clothesgame::places();
    setup.questionsPerStage = 0;
    setup.resultsPicture = QStringLiteral("tablice 4 shata.jpg");
    setup.rowTop = 170;
    setup.rowStep = 19;
    setup.loginLeft = 220;
    setup.stageLeft = 368;
    setup.stageStep = 63;
    setup.totalLeft = 560;
    setup.questionPlace = QPoint(620, 120);
    setup.scorePlace = QPoint(620, 180);
    setup.closePlace = QPoint(750, 110);
    return setup;
}

const QString kHomeHint = QStringLiteral("Тус нааданһаа гараха");

}  // namespace

// A virtual call made during the base constructor would not reach this class's overrides, so
// build() is called from this body. markThumb() comes after it because it does nothing while
// thumbs_ is empty.
ClothesGameScreen::ClothesGameScreen(MainWindow* form, GameFrame* frame, RandomSource random)
    : WordGameScreen(form, frame, clothesSetup(), std::move(random)) {
    globals().gameMode = 3;
    markNewRow_ = false;
    build();
    setStage(0);
    markThumb(0);
    redraw();
}

QString ClothesGameScreen::stagePicture(int stage) const {
    return folderFile(QStringLiteral("start_%1.bmp").arg(stage + 1));
}

QString ClothesGameScreen::wordSound(int stage, int number) const {
    return QStringLiteral("./sound/games/o%1/%2.mp3").arg(stage + 1).arg(number);
}

QString ClothesGameScreen::shownQuestion(int stage, int number, const QString& word) const {
    return clothesgame::shownQuestion(stage + 1, number, word);
}

// Puts the label at the lower edge of the stage's thumbnail, 57 pixels below its top: for stage 0
// the thumbnail starts at y = 170 and the label at 227.
QPoint ClothesGameScreen::stageLabelPlace(int stage) const {
    return QPoint(700, 147 + 80 * (stage + 1));
}

void ClothesGameScreen::createOwnControls() {
    questionLabel_->setFont(courseFont(19));
    for (int n = 1; n <= clothesgame::kStages; ++n) {
        auto* thumb = make<ActivePicture>();
        thumb->setObjectName(QStringLiteral("thumb%1").arg(n));
        thumb->setTag(n);
        thumb->setGeometry(700, 90 + 80 * n, 59, 59);
        // A release counts only inside the thumbnail, so the pupil can cancel a press by dragging
        // off it. The mouse button is not looked at.
        connect(thumb, &ActivePicture::released, this,
                [this, thumb, n](Qt::MouseButton, QPoint pos) {
                    if (thumb->rect().contains(pos)) chooseThumb(n);
                });
        thumb->show();
        thumbs_.append(thumb);
    }
}

// Moves the question and the score further right on the third stage, then raises the thumbnails so
// that other controls of the canvas do not cover them.
void ClothesGameScreen::placeOwnControls() {
    const bool third = stage_ == 2;
    questionLabel_->move(third ? 690 : 620, 120);
    scoreLabel_->move(third ? 670 : 620, 180);
    for (ActivePicture* thumb : thumbs_)
        thumb->raise();
}

// Takes a stage counted from 0 and reloads all thumbnails, so exactly one shows the current look:
// stage 1 gives b1_1.bmp, b2.bmp and b3_1.bmp.
void ClothesGameScreen::markThumb(int stage) {
    for (int n = 1; n <= thumbs_.size(); ++n)
        thumbs_[n - 1]->load(folderFile(n == stage + 1 ? QStringLiteral("b%1.bmp").arg(n)
                                                       : QStringLiteral("b%1_1.bmp").arg(n)));
}

bool ClothesGameScreen::thumbsShown() const {
    return !thumbs_.isEmpty() && thumbs_.first()->isVisible();
}

void ClothesGameScreen::setThumbsVisible(bool visible) {
    for (ActivePicture* thumb : thumbs_)
        thumb->setVisible(visible);
}

// A request to show the controls during the test still leaves the thumbnails hidden, because the
// stage may not be chosen there.
void ClothesGameScreen::setOwnControlsVisible(bool visible) {
    setThumbsVisible(visible && learning_);
}

// Takes a number counted from 1 and ignores it during the test, over the results, out of range or
// when that stage is already open.
void ClothesGameScreen::chooseThumb(int number) {
    if (!learning_ || resultsShown_ || number < 1 || number > clothesgame::kStages) return;
    if (number - 1 == stage_) return;
    markThumb(number - 1);
    setStage(number - 1);
    redraw();
}

// Entering label 4 of stage 0 draws 1_4_1.bmp and leaving it draws 1_4.bmp over the same spot,
// which puts the part back without redrawing the whole stage. Labels count from 1.
void ClothesGameScreen::wordHovered(int number, bool entered) {
    if (stage_ >= clothesgame::kStages) return;
    const QVector<QPoint> places = clothesgame::partPlaces().value(stage_);
    // When the results are shown, a late leave event must not paint a piece of the stage over
    // them.
    if (number > places.size() || (!entered && resultsShown_)) return;
    const QString picture = entered ? QStringLiteral("%1_%2_1.bmp").arg(stage_ + 1).arg(number)
                                    : QStringLiteral("%1_%2.bmp").arg(stage_ + 1).arg(number);
    surface_->drawPart(loadPicture(folderFile(picture)), places[number - 1]);
}

void ClothesGameScreen::testStarted() {
    setThumbsVisible(false);
    if (frame_) frame_->setHomeHint(QStringLiteral("Танилсалгын гуримда бусаха "));
}

void ClothesGameScreen::stageChanged() {
    playButton_->show();
}

void ClothesGameScreen::Check() {
    showResults();
}

// Undoes what the test changed: the results, the test labels, the play button's picture, the
// thumbnails and the home hint. learning_ is set before the stage is opened again, so code that
// runs from setStage() already sees learning mode.
void ClothesGameScreen::backToLearning() {
    if (resultsShown_) closeResults();
    learning_ = true;
    closeButton_->hide();
    showTestLabels(false);
    playButton_->load(folderFile(QStringLiteral("nadahaa.jpg")));
    setStage(0);
    markThumb(0);
    setThumbsVisible(true);
    if (frame_) frame_->setHomeHint(kHomeHint);
    redraw();
}

// Only a confirmed exit from learning returns true. During the test or over its results the
// question is about returning to learning, and the answer is false either way, so the frame keeps
// the game open.
bool ClothesGameScreen::GoHome() {
    if (learning_ && !resultsShown_) {
        return ShowMsgWnd(
                   QString(11, QLatin1Char(' ')) + QStringLiteral("Тус нааданһаа гарахашни гү?"),
                   QString(), 3) == 1;
    }
    if (ShowMsgWnd(
            QString(11, QLatin1Char(' ')) + QStringLiteral("Танилсалгын гуримда бусахашни гү?"),
            QString(), 3) == 1)
        backToLearning();
    return false;
}

}  // namespace tavolin
