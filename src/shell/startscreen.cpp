/*
 * Puts the start picture on the form and an exit button on its canvas, and passes the button's
 * release to the form's ExitMouseUp.
 */
#include "shell/startscreen.h"

#include "platform/picturebutton.h"
#include "shell/mainwindow.h"

namespace tavolin {

StartScreen::StartScreen(TForm1* form)
    : form_(form), exitButton_(new PictureButton(form->canvas())) {
    form_->Image1->load(QStringLiteral("./images/first/start.bmp"));
    exitButton_->setObjectName(QStringLiteral("Exit"));
    exitButton_->setGeometry(759, 560, 31, 33);
    exitButton_->setFallbackText(QStringLiteral("Гараха"));
    exitButton_->setLooks(QStringLiteral("./images/first/exit0.bmp"),
                          QStringLiteral("./images/first/exit1.bmp"));
    exitButton_->setToolTip(QStringLiteral("Гараха"));
    connect(exitButton_, &PictureButton::released, form_, &TForm1::ExitMouseUp);
    exitButton_->show();
}

StartScreen::~StartScreen() {
    // The button was created on the canvas, not on this screen, so it is removed here.
    delete exitButton_;
}

}  // namespace tavolin
