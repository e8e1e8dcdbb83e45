/*
 * Builds the caption and button row shared by the greetings screens and decides what each button
 * does. A button's release calls a virtual handler, which passes the click to the attached
 * activity or, for home and help, chooses by the current game mode. Leaving sets the mode back to
 * the menu and switches the screen. The activity is owned here and may be absent, so each handler
 * that uses it tests for it first.
 */
#include "greetings/frame/sectionframe.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

#include "greetings/gamemode.h"
#include "greetings/menu/greetingsmenu.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/vocabularyhelp.h"

namespace tavolin::greetings {
namespace {

// The look number follows the name directly: exit with look 0 gives ./images/amar/exit0_2.bmp.
QString framePicture(const QString& name, int look) {
    return QStringLiteral("./images/amar/%1%2_2.bmp").arg(name).arg(look);
}

}  // namespace

SectionFrame::SectionFrame(MainWindow* form, QChar letter, int number, bool ownBackground)
    : ScreenObject(form),
      contentFolder_(QStringLiteral("./images/amar/%1/%2/").arg(letter).arg(number)),
      letter_(letter),
      number_(number) {
    exitImage = frameButton(QStringLiteral("exit"), {760, 6, 36, 41}, QStringLiteral("Гараха"));
    // Replaces the pair of looks 0 and 1 that frameButton has just set, so exit keeps picture 0 in
    // both places.
    exitImage->setLooks(framePicture(QStringLiteral("exit"), 0),
                        framePicture(QStringLiteral("exit"), 0));
    connect(exitImage, &PictureButton::released, form_, &MainWindow::ExitMouseUp);
    vocabImage = frameButton(QStringLiteral("toli"), {627, 47, 40, 38}, QStringLiteral("Толи"));
    connect(vocabImage, &PictureButton::released, this, [] { ShowVocabulary(); });
    homeImage = frameButton(QStringLiteral("home"), {574, 49, 46, 35},
                            QStringLiteral("Тус бүлэгһөө гараха"));
    // The lambda calls a virtual method, so a derived screen that overrides GoHome, Check, Prev or
    // Next gets the click without connecting again.
    connect(homeImage, &PictureButton::released, this, [this] { GoHome(); });
    checkImage = frameButton(QStringLiteral("error"), {708, 46, 44, 46},
                             QStringLiteral("Хэһэн даабари шалгаха"),
                             QStringLiteral("./images/amar/error3_2.bmp"));
    connect(checkImage, &PictureButton::released, this, [this] { Check(); });
    helpImage =
        frameButton(QStringLiteral("help"), {673, 48, 34, 35}, QStringLiteral("Лаблаха/Туһалха"));
    connect(helpImage, &PictureButton::released, this, [this] { ShowHelp(); });
    nextImage = frameButton(QStringLiteral("next"), {532, 45, 37, 43}, QStringLiteral("Урагшаа"),
                            QStringLiteral("./images/amar/next3.bmp"));
    connect(nextImage, &PictureButton::released, this, [this] { Next(); });
    prevImage = frameButton(QStringLiteral("prev"), {492, 45, 41, 43}, QStringLiteral("Хойшоо"),
                            QStringLiteral("./images/amar/prev3.bmp"));
    connect(prevImage, &PictureButton::released, this, [this] { Prev(); });

    // Made without frameButton, which would show it at once and give it a second look. It stays
    // hidden and without a handler here; a screen that uses it connects and shows it itself.
    closeImage = make<PictureButton>();
    closeImage->setObjectName(QStringLiteral("close"));
    closeImage->setGeometry(700, 100, 80, 30);
    closeImage->setToolTip(QStringLiteral("Нюуха"));
    closeImage->setFallbackText(QStringLiteral("Нюуха"));
    closeImage->setLooks(QStringLiteral("./images/amar/close0_2.bmp"),
                         QStringLiteral("./images/amar/close0_2.bmp"));
    closeImage->hide();

    captionLabel = make<QLabel>();
    captionLabel->setObjectName(QStringLiteral("caption"));
    captionLabel->setAttribute(Qt::WA_TranslucentBackground);
    captionLabel->setFont(courseFont(20));
    captionLabel->setStyleSheet(QStringLiteral("color:rgb(238,238,238);background:transparent;"));
    // The light caption stays readable on the games' light backgrounds too.
    auto* shadow = new QGraphicsDropShadowEffect(captionLabel);
    shadow->setColor(QColor(0, 0, 0, 170));
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    captionLabel->setGraphicsEffect(shadow);
    captionLabel->move(80, 25);
    // adjustSize in setCaption cannot make the label narrower than this, so a short caption still
    // takes 150 pixels.
    captionLabel->setMinimumWidth(150);
    captionLabel->show();
    captionLabel->raise();
    SetPictures(ownBackground);
}

SectionFrame::~SectionFrame() {
    // The activity's controls may refer to the frame's; it goes first.
    activity_.reset();
}

// The name serves as both object name and picture name, and the hint doubles as the fallback text.
// The button is shown at once, so a screen that does not want it must hide it afterwards.
PictureButton* SectionFrame::frameButton(const QString& name, const QRect& geometry,
                                         const QString& hint, const QString& disabledLook) {
    auto* button = make<PictureButton>();
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setFallbackText(hint);
    button->setLooks(framePicture(name, 0), framePicture(name, 1), disabledLook);
    button->show();
    return button;
}

// With ownBackground false the form's present background picture is left as it is.
void SectionFrame::SetPictures(bool ownBackground) {
    if (ownBackground) form_->Image1->load(QStringLiteral("./images/amar/start_2.bmp"));
}

// The label is resized after each change of text, as it is placed by hand and no layout does it.
void SectionFrame::setCaption(const QString& caption) {
    captionLabel->setText(caption);
    captionLabel->adjustSize();
    captionLabel->raise();
}

void SectionFrame::SetHomeHint(const QString& hint) {
    homeImage->setToolTip(hint);
}

// The caption too: a game's surface covers the whole screen.
void SectionFrame::BringButtonsToFront() {
    // The close button is not in this list, so a screen that shows it has to raise it too.
    for (PictureButton* button :
         {homeImage, exitImage, helpImage, checkImage, nextImage, prevImage, vocabImage})
        button->raise();
    captionLabel->raise();
}

void SectionFrame::setButtonEnabled(PictureButton* button, bool enabled) {
    button->setEnabled(enabled);
}

void SectionFrame::EnableNavigation() {
    setButtonEnabled(nextImage, true);
    setButtonEnabled(prevImage, true);
}

void SectionFrame::DisableNavigation() {
    setButtonEnabled(nextImage, false);
    setButtonEnabled(prevImage, false);
}

// Takes ownership. An earlier activity is deleted by the assignment, and a null one leaves check,
// previous and next without effect.
void SectionFrame::setActivity(std::unique_ptr<FrameActivity> activity) {
    activity_ = std::move(activity);
}

// Modes without a case of their own, such as the menu, a web page or the family game, keep p6.
// Mode 15 shares a page with mode 5 and gives ./help.chm::/guide/mini.html.
QString SectionFrame::helpAddress(int mode) {
    QString page = QStringLiteral("p6");
    switch (mode) {
        case GameMode::kColouring:
            page = QStringLiteral("shed");
            break;
        case GameMode::kClothes:
            page = QStringLiteral("hub");
            break;
        case GameMode::kBodyFirst:
        case GameMode::kBodySecond:
            page = QStringLiteral("mini");
            break;
        case GameMode::kHarnessQuiz:
            page = QStringLiteral("honi");
            break;
        default:
            break;
    }
    return QStringLiteral("./help.chm::/guide/%1.html").arg(page);
}

void SectionFrame::ShowHelp() {
    // The namespace must be written out: inside the class the plain name finds the member, which
    // takes no argument.
    tavolin::ShowHelp(helpAddress(gameMode()));
}

void SectionFrame::Check() {
    if (activity_) activity_->check();
}

void SectionFrame::Prev() {
    if (activity_) activity_->prev();
}

void SectionFrame::Next() {
    if (activity_) activity_->next();
}

void SectionFrame::GoHome() {
    switch (gameMode()) {
        case GameMode::kColouring:
            // Any answer but 1 keeps the screen and its mode as they are.
            if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
            // The result is ignored because the question has already been answered; the call only
            // lets the activity finish.
            if (activity_) activity_->leave();
            break;
        case GameMode::kHtmlPage:
            if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
            // The web view is reached through the globals and may be null. It is hidden before the
            // menu replaces this screen.
            if (WebView* browser = globals().webBrowser) browser->hide();
            break;
        case GameMode::kClothes:
        case GameMode::kBodyFirst:
        case GameMode::kBodySecond:
            // Here the activity decides: false stops the way home, while a frame without an
            // activity goes straight to the menu.
            if (activity_ && !activity_->leave()) return;
            break;
        default:
            break;
    }
    backToMenu();
}

void SectionFrame::backToMenu() {
    // The mode is set before the menu is constructed, so code that runs during the switch already
    // reads kMenu.
    setGameMode(GameMode::kMenu);
    switchScreen(new GreetingsMenu(form_));
}

}  // namespace tavolin::greetings
