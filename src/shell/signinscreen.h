#pragma once

#include <memory>

#include "shell/screen.h"

class QLineEdit;

namespace tavolin {

class Picture;
class PictureButton;
class ActivePicture;
class UserRegister;

// The sign-in screen: login and password, or registration of a new pupil
// (login, password and its confirmation) in the user register.
class SignInScreen : public ScreenObject {
    Q_OBJECT

  public:
    // The sign-in screen; when the register cannot be opened the pupil is told
    // and goes on to the section chooser without signing in.
    static ScreenObject* create(MainWindow* form);
    ~SignInScreen() override;

    bool registering() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    SignInScreen(MainWindow* form, std::unique_ptr<UserRegister> users);
    void createControls();
    void OkMouseUp();
    void signIn();
    void registerPupil();
    void enterRegistration();
    void leaveRegistration();
    void PanelMouseUp(QPoint pos);

    std::unique_ptr<UserRegister> users_;
    ActivePicture* panel_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
    PictureButton* okButton_ = nullptr;
    PictureButton* registerButton_ = nullptr;
};

}  // namespace tavolin
