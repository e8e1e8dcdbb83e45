/*
 * Runs a word game about body parts on top of WordGameScreen, which gets its fixed layout from
 * bodySetup and its pictures, sounds and fonts from the overrides here. Learning starts on stage
 * 0, where thumbnails lead to the other stages; goToStage and backToFirstStage make the moves and
 * keep gameMode, the thumbnails and the frame's buttons in step. Prev, Next and GoHome read
 * gameMode together with learning_, resultsShown_ and, for the first two, stage_. The mode alone
 * is not enough, since 5 covers both the first learning stage and the test.
 */
#include "greetings/bodygame/bodygamescreen.h"

#include <QLabel>

#include "greetings/bodygame/bodygamedata.h"
#include "greetings/games/gameframe.h"
#include "greetings/games/gamesurface.h"
#include "greetings/games/wordlabel.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {
namespace {

// Stages count from 0, so this is 6, and thumbnail numbers 1 to 6 are also the stage indices they
// open.
constexpr int kLastStage = bodygame::kStages - 1;

QString folderFile(const QString& name) {
    return QLatin1String(BodyGameScreen::kFolder) + name;
}

WordGameSetup bodySetup() {
    WordGameSetup setup;
    setup.folder = QLatin1String(BodyGameScreen::kFolder);
    setup.words = bodygame::words();
    setup.places = bodygame::places();
    setup.questionsPerStage = bodygame::kQuestionsPerStage;
    setup.resultsPicture = QStringLiteral("tablice 7 shata.jpg");
    setup.rowTop = 165;
    setup.rowStep = 19;
    setup.loginLeft = 75;
    setup.stageLeft = 223;
    setup.stageStep = 64;
    setup.totalLeft = 685;
    setup.questionPlace = QPoint(670, 100);
    setup.scorePlace = QPoint(680, 140);
    setup.closePlace = QPoint(760, 110);
    return setup;
}

// A region of the whole body: its thumbnail lights up under the pointer.
class RegionThumb : public ActivePicture {
  public:
    // The tag keeps the region's number, from which the hover handlers rebuild the names of the
    // plain and the lit picture.
    RegionThumb(QWidget* parent, int number) : ActivePicture(parent) {
        setTag(number);
        setObjectName(QStringLiteral("thumb%1").arg(number));
        load(folderFile(QStringLiteral("s%1.bmp").arg(number)));
    }

  protected:
    void enterEvent(QEnterEvent* event) override {
        load(folderFile(QStringLiteral("ss%1.bmp").arg(tag())));
        ActivePicture::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        load(folderFile(QStringLiteral("s%1.bmp").arg(tag())));
        ActivePicture::leaveEvent(event);
    }
};

const QString kHomeHint = QStringLiteral("Тус нааданһаа гараха");

}  // namespace

BodyGameScreen::BodyGameScreen(MainWindow* form, GameFrame* frame, RandomSource random)
    : WordGameScreen(form, frame, bodySetup(), std::move(random)) {
    globals().gameMode = 5;
    // Called from this constructor, build() can reach this class's overrides; during the base
    // constructor virtual calls would still stop at the base versions.
    build();
    surface_->setFrameLine(true);
    setStage(0);
    if (frame_) {
        frame_->setPrevEnabled(false);
        frame_->setNextEnabled(true);
    }
    redraw();
}

QString BodyGameScreen::stagePicture(int stage) const {
    return folderFile(QStringLiteral("start_%1.bmp").arg(stage));
}

QString BodyGameScreen::wordSound(int stage, int number) const {
    return QStringLiteral("./sound/games/b%1/%2.mp3").arg(stage).arg(number);
}

int BodyGameScreen::wordFontSize(int stage, int number) const {
    // Only words 13 to 17 of stages 3 and 4 get the smaller font: word 14 is 12 on stage 3 but 18
    // on stage 5.
    return (stage == 3 || stage == 4) && number >= 13 && number <= 17 ? 12 : 18;
}

QPoint BodyGameScreen::stageLabelPlace(int stage) const {
    return QPoint(680, 200 + 30 * stage);
}

void BodyGameScreen::createOwnControls() {
    static const QRect places[] = {{130, 160, 175, 145}, {390, 160, 175, 145}, {145, 285, 165, 140},
                                   {385, 285, 170, 140}, {180, 375, 75, 155},  {435, 375, 85, 155}};
    for (int n = 1; n <= 6; ++n) {
        auto* thumb = new RegionThumb(canvas(), n);
        own(thumb);
        thumb->setGeometry(places[n - 1]);
        connect(thumb, &ActivePicture::released, this,
                [this, thumb, n](Qt::MouseButton, QPoint pos) {
                    // A release counts only over the thumbnail itself, so the pupil can cancel a
                    // press by dragging off it.
                    if (thumb->rect().contains(pos)) chooseThumb(n);
                });
        thumb->show();
        thumbs_.append(thumb);
    }
    partPicture_ = new QLabel(canvas());
    own(partPicture_);
    partPicture_->setObjectName(QStringLiteral("partPicture"));
    // The part lies over the thumbnails, so it must let the pointer through, or it would take
    // their hovering and clicks.
    partPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    partPicture_->hide();
}

bool BodyGameScreen::thumbsShown() const {
    // The first thumbnail can speak for all because setThumbsVisible switches them together.
    return !thumbs_.isEmpty() && thumbs_.first()->isVisible();
}

void BodyGameScreen::setThumbsVisible(bool visible) {
    for (ActivePicture* thumb : thumbs_) {
        thumb->setVisible(visible);
        if (visible) thumb->raise();
    }
}

void BodyGameScreen::setOwnControlsVisible(bool visible) {
    // A request to show is granted only on the first stage of learning; a request to hide always
    // goes through.
    setThumbsVisible(visible && learning_ && stage_ == 0);
}

void BodyGameScreen::wordHovered(int number, bool entered) {
    // partPlace covers words 1 to 5 only, so higher numbers stop before it is asked.
    if (stage_ != 0 || number > 5) return;
    const QString picture =
        entered ? QStringLiteral("t%1.bmp").arg(number) : QStringLiteral("t%1_1.bmp").arg(number);
    const QPixmap part = loadPicture(folderFile(picture));
    // The surface gets the lit or the plain part on both entering and leaving. The label below
    // repeats only the lit one, above the thumbnails, which would otherwise cover it.
    surface_->drawPart(part, bodygame::partPlace(number));
    if (!entered || part.isNull() || resultsShown_) {
        partPicture_->hide();
        return;
    }
    partPicture_->setPixmap(part);
    partPicture_->setGeometry(QRect(bodygame::partPlace(number), part.size()));
    partPicture_->show();
    partPicture_->raise();
    for (WordLabel* label : wordLabels_) {
        // Raising the part put it above the words too, so the visible ones are lifted over it
        // again.
        if (label->isVisible()) label->raise();
    }
}

// Does not check the stage itself: chooseThumb, Next and Prev each pass only 1 to 6. Next is
// switched off on arriving at 6.
void BodyGameScreen::goToStage(int stage) {
    setThumbsVisible(false);
    globals().gameMode = 15;
    setStage(stage);
    if (frame_) {
        frame_->setHomeHint(QStringLiteral("Эхиндэ бусаха"));
        frame_->setPrevEnabled(true);
        frame_->setNextEnabled(stage < kLastStage);
    }
    redraw();
}

void BodyGameScreen::chooseThumb(int number) {
    if (!learning_ || resultsShown_ || number < 1 || number > kLastStage) return;
    goToStage(number);
}

void BodyGameScreen::Next() {
    if (!learning_ || resultsShown_) return;
    // Both mode and stage are checked: mode 5 moves on only from stage 0, and mode 15 only while a
    // later stage remains, so 5 goes to 6 and 6 stays.
    if (globals().gameMode == 5 && stage_ == 0)
        goToStage(1);
    else if (globals().gameMode == 15 && stage_ < kLastStage)
        goToStage(stage_ + 1);
}

void BodyGameScreen::Prev() {
    if (globals().gameMode != 15 || !learning_ || resultsShown_) return;
    // Stage 1 does not go through goToStage(0), which would leave mode 15 set and the thumbnails
    // hidden.
    if (stage_ <= 1)
        backToFirstStage();
    else
        goToStage(stage_ - 1);
}

// Serves both as the step back from a later stage and as the way out of a test, so it also closes
// the results and hides the test's controls. Those steps change nothing that learning needs.
void BodyGameScreen::backToFirstStage() {
    if (resultsShown_) closeResults();
    learning_ = true;
    closeButton_->hide();
    showTestLabels(false);
    playButton_->load(folderFile(QStringLiteral("nadahaa.jpg")));
    setStage(0);
    globals().gameMode = 5;
    setThumbsVisible(true);
    if (frame_) {
        frame_->setHomeHint(kHomeHint);
        frame_->setPrevEnabled(false);
        frame_->setNextEnabled(true);
    }
    redraw();
}

void BodyGameScreen::Check() {
    showResults();
}

bool BodyGameScreen::GoHome() {
    // Mode 15 returns to the first stage without asking. Otherwise learning asks about leaving the
    // game, and only answer 1 there gives true; a test or its results asks about returning to
    // learning and gives false either way, as the game stays open.
    if (globals().gameMode == 15) {
        backToFirstStage();
        return false;
    }
    if (learning_ && !resultsShown_) {
        return ShowMsgWnd(
                   QString(13, QLatin1Char(' ')) + QStringLiteral("Тус нааданһаа гарахашни гү?"),
                   QString(), 3) == 1;
    }
    if (ShowMsgWnd(
            QString(11, QLatin1Char(' ')) + QStringLiteral("Танилсалгын гуримда бусахашни гү?"),
            QString(), 3) == 1)
        backToFirstStage();
    return false;
}

void BodyGameScreen::testStarted() {
    setThumbsVisible(false);
    // A test may begin on a later stage, in mode 15. Without this change GoHome would drop the
    // test without asking.
    globals().gameMode = 5;
    if (frame_) {
        frame_->setHomeHint(QStringLiteral("Танилсалгын гуримда бусаха "));
        frame_->setPrevEnabled(false);
        frame_->setNextEnabled(false);
    }
}

void BodyGameScreen::testFinished(int) {
    globals().gameMode = 5;
    if (frame_) {
        frame_->setPrevEnabled(false);
        frame_->setNextEnabled(false);
    }
}

}  // namespace tavolin
