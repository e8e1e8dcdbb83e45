/*
 * Shows the first screen as four large picture areas with three small buttons over a background
 * image. A released area passes its tag to AreaMouseUp, which records it in the main window,
 * builds the screen that belongs to it and switches over. The constructor loads each area's normal
 * picture itself, because the hover class changes pictures only when the pointer enters or leaves.
 */
#include "shell/introscreen.h"

#include "shell/globals.h"
#include "shell/hoverpictures.h"
#include "shell/infoscreen.h"
#include "shell/mainwindow.h"
#include "shell/signinscreen.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

PictureButton* smallButton(PictureButton* button, const QRect& geometry, const QString& name,
                           bool hasHeldLook, const QString& hint) {
    button->setObjectName(name);
    button->setGeometry(geometry);
    const QString folder = QStringLiteral("./images/first/");
    const QString normal = folder + name + QStringLiteral("0.bmp");
    // Without a held look the normal picture serves for both states, so the button does not change
    // when pressed.
    button->setLooks(normal, hasHeldLook ? folder + name + QStringLiteral("1.bmp") : normal);
    button->setFallbackText(hint);
    button->setToolTip(hint);
    button->show();
    return button;
}

}  // namespace

IntroScreen::IntroScreen(MainWindow* form) : ScreenObject(form) {
    globals().introScreen = this;
    form_->Image1->load(QStringLiteral("./images/first/start.bmp"));
    for (int tag = 1; tag <= 4; ++tag) {
        auto* area = new IntroAreaPicture(canvas(), tag);
        own(area);
        area->setObjectName(QStringLiteral("Area%1").arg(tag));
        // Tags run down the left column, then down the right: 1 is at (0, 0), 2 at (0, 301), 3 at
        // (401, 0) and 4 at (401, 301). Each area is 400 by 300, which leaves a gap of one pixel
        // between them.
        area->setGeometry(tag <= 2 ? 0 : 401, (tag % 2 == 1) ? 0 : 301, 400, 300);
        area->load(IntroAreaPicture::normalPicture(tag));
        connect(area, &ActivePicture::released, this, [this, tag] { AreaMouseUp(tag); });
        area->show();
        areas_[tag - 1] = area;
    }
    vocabButton_ = smallButton(make<PictureButton>(), {697, 562, 27, 29}, QStringLiteral("toli"),
                               true, QStringLiteral("Толи"));
    connect(vocabButton_, &PictureButton::released, this, [] { ShowVocabulary(); });
    exitButton_ = smallButton(make<PictureButton>(), {759, 560, 31, 33}, QStringLiteral("exit"),
                              false, QStringLiteral("Гараха"));
    connect(exitButton_, &PictureButton::released, form_, &MainWindow::ExitMouseUp);
    // The hint is spelt with a Latin h on this screen.
    helpButton_ = smallButton(make<PictureButton>(), {729, 563, 27, 29}, QStringLiteral("help"),
                              true, QStringLiteral("Лаблаха/Туhалха"));
    connect(helpButton_, &PictureButton::released, this, [] { ShowHelp(helpAddress()); });
}

IntroScreen::~IntroScreen() {
    // A later intro screen may have registered itself already; its pointer must stay.
    if (globals().introScreen == this) globals().introScreen = nullptr;
}

QString IntroScreen::helpAddress() {
    return QStringLiteral("./help.chm::/index.html");
}

// Areas 1 and 2 lead to sets 2 and 1, so the tag must not be used as the set number. Area 4 and
// any other tag lead to the sign-in.
ScreenObject* IntroScreen::nextScreen(MainWindow* form, int areaTag) {
    switch (areaTag) {
        case 1:
            return new InfoScreen(form, 2);
        case 2:
            return new InfoScreen(form, 1);
        case 3:
            return new InfoScreen(form, 3);
        default:
            return SignInScreen::create(form);
    }
}

void IntroScreen::AreaMouseUp(int tag) {
    // Stored first, so the tag is already in place while the next screen is being built. That
    // happens before switchScreen is called, with this screen still alive.
    form_->Tag = tag;
    switchScreen(nextScreen(form_, tag));
}

}  // namespace tavolin
