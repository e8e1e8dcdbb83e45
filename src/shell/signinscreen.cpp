/*
 * Shows the panel where a pupil signs in or registers, and leads on to the section chooser.
 * create() opens the register first and builds the screen only if that works. One set of controls
 * serves both modes; the confirmation field, when shown, marks registration and decides what OK
 * does. UserRegister answers with enum values that are turned into messages, while the reason for
 * a storage failure is read from the dataset both share. A successful sign-in fills the globals
 * before the next screen is built.
 */
#include "shell/signinscreen.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>

#include "classroom/reports.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "shell/globals.h"
#include "shell/introscreen.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/pendingwrites.h"
#include "shell/registerlocation.h"
#include "shell/sectionchooser.h"
#include "shell/userregister.h"

namespace tavolin {
namespace {
// reason goes to the error output for whoever looks after the computer.
const QString kWrong = QStringLiteral("Буруу!");

// show() is called here, so a field that must start hidden has to be hidden afterwards. The 42 in
// the style is the character code of the asterisk.
QLineEdit* makeEdit(QLineEdit* edit, const QString& name, bool secret) {
    edit->setObjectName(name);
    edit->setFont(courseFont(15));
    edit->setFrame(false);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid #8a7a55;"
                       "border-radius:3px;lineedit-password-character:42;}"));
    if (secret) edit->setEchoMode(QLineEdit::Password);
    edit->show();
    return edit;
}

// Why the register could not be opened at start-up; only a damaged or
// missing file is called damaged, and a server is never called a file.
QString openFailureText(const TableDataset& usr) {
    const TableDataset::Failure failure = usr.lastFailure();
    const bool server = RegisterLocation::current().onServer();
    // On a server only Unreachable and Refused go on to the switch. Busy, for one, gets the
    // general server text here, because the switch would call the register a file.
    if (server && failure != TableDataset::Failure::Unreachable &&
        failure != TableDataset::Failure::Refused)
        return QStringLiteral("Реестр учеников на сервере недоступен!Вход отменен");
    switch (failure) {
        case TableDataset::Failure::OldFormat:
            return usr.lastError();
        case TableDataset::Failure::Busy:
            return QStringLiteral("Файл usr занят другой программой!Вход отменен");
        case TableDataset::Failure::ReadOnly:
            return QStringLiteral("Файл usr недоступен для чтения!Вход отменен");
        case TableDataset::Failure::Unreachable:
            return QStringLiteral("Сервер реестра учеников не отвечает!Вход отменен");
        case TableDataset::Failure::Refused:
            return QStringLiteral("Сервер реестра учеников не принял пароль!Вход отменен");
        default:
            return QStringLiteral("Файл usr поврежден!Запуск отменен");
    }
}

// registerTroubleText starts in lower case, as it also follows a colon in retryBeforeLeaving. Here
// it opens the message: «диск заполнен.» becomes «Диск заполнен.» The text must not be empty, or
// text[0] would be out of range.
QString storeTroubleText(TableDataset::Failure failure) {
    QString text = registerTroubleText(failure);
    text[0] = text[0].toUpper();
    return text;
}

}  // namespace

ScreenObject* SignInScreen::create(MainWindow* form) {
    // The register works on the main window's own dataset, so usrtable must exist by now, and its
    // lastFailure() later explains what went wrong in users_.
    auto users = std::make_unique<UserRegister>(*form->usrtable);
    QString why;
    if (!users->open(&why)) {
        // The details, with the server's own words, for whoever looks after the computer.
        qWarning().noquote() << why;
        ShowMsgWnd(openFailureText(*form->usrtable), QStringLiteral("Анхаралтай!"), 1);
        // The caller gets a screen either way; on this path it is the chooser, and signedIn is not
        // set.
        return new SectionChooser(form);
    }
    return new SignInScreen(form, std::move(users));
}

SignInScreen::SignInScreen(MainWindow* form, std::unique_ptr<UserRegister> users)
    : ScreenObject(form), users_(std::move(users)) {
    globals().signInScreen = this;
    form_->Image1->load(QStringLiteral("./images/account/fon.bmp"));
    createControls();
    login_->setFocus();
}

SignInScreen::~SignInScreen() {
    // switchScreen deletes the old screen later, so a newer sign-in screen may already have
    // entered itself here; its pointer must survive.
    if (globals().signInScreen == this) globals().signInScreen = nullptr;
}

void SignInScreen::createControls() {
    panel_ = make<ActivePicture>();
    panel_->setObjectName(QStringLiteral("Panel"));
    panel_->setGeometry(277, 187, 291, 157);
    panel_->load(QStringLiteral("./images/account/start1.bmp"));
    connect(panel_, &ActivePicture::released, this,
            [this](Qt::MouseButton, QPoint pos) { PanelMouseUp(pos); });
    panel_->show();

    login_ = makeEdit(make<QLineEdit>(), QStringLiteral("Login"), false);
    login_->setGeometry(381, 248, 159, 25);
    password_ = makeEdit(make<QLineEdit>(), QStringLiteral("Password"), true);
    password_->setGeometry(381, 281, 159, 25);
    confirmation_ = makeEdit(make<QLineEdit>(), QStringLiteral("Confirmation"), true);
    confirmation_->setGeometry(381, 317, 159, 25);
    confirmation_->hide();
    login_->installEventFilter(this);
    password_->installEventFilter(this);

    okButton_ = make<PictureButton>();
    okButton_->setObjectName(QStringLiteral("Ok"));
    okButton_->setGeometry(314, 312, 55, 30);
    okButton_->setFallbackText(QStringLiteral("OK"));
    okButton_->setLooks(QStringLiteral("./images/account/btn0.bmp"),
                        QStringLiteral("./images/account/btn1.bmp"));
    connect(okButton_, &PictureButton::released, this, &SignInScreen::OkMouseUp);
    okButton_->show();

    registerButton_ = make<PictureButton>();
    registerButton_->setObjectName(QStringLiteral("Register"));
    registerButton_->setGeometry(436, 314, 27, 28);
    registerButton_->setFallbackText(QStringLiteral("+"));
    registerButton_->setLooks(QStringLiteral("./images/account/rbtn0.bmp"),
                              QStringLiteral("./images/account/rbtn0.bmp"));
    registerButton_->setToolTip(QStringLiteral("Бүридхүүлхэ"));
    connect(registerButton_, &PictureButton::released, this, &SignInScreen::enterRegistration);
    registerButton_->show();
}

// isHidden() tells whether the field itself was hidden, whatever the state of its parents;
// isVisible() would also be false while the window is not shown. Hiding or showing confirmation_
// therefore switches the mode of the whole screen.
bool SignInScreen::registering() const {
    return !confirmation_->isHidden();
}

bool SignInScreen::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (isKey && (watched == login_ || watched == password_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts on its release and goes no further.
            if (event->type() == QEvent::KeyRelease) OkMouseUp();
            // The press is swallowed as well, so neither the line edit nor its parents act on it.
            return true;
        }
    }
    return ScreenObject::eventFilter(watched, event);
}

void SignInScreen::OkMouseUp() {
    okButton_->load(QStringLiteral("./images/account/btn0.bmp"));
    // Lets the button picture be painted before the register work holds up the event loop.
    QCoreApplication::processEvents();
    if (registering()) {
        registerPupil();
    } else {
        signIn();
    }
}

void SignInScreen::signIn() {
    QString error;
    switch (users_->signIn(login_->text(), password_->text(), &error)) {
        case UserRegister::SignIn::Ok:
            // currentLogin takes the login from the register object, not from the edit, and is set
            // before it is reported and before the chooser is built.
            globals().currentLogin = users_->signedInLogin();
            classroom::reportLogin(globals().currentLogin);
            globals().signedIn = true;
            switchScreen(new SectionChooser(form_));
            break;
        case UserRegister::SignIn::WrongLoginOrPassword:
            ShowMsgWnd(QStringLiteral("Хэрэглэгшын нэрэ гү, али нюуса үгэтнай алдуутай байна"),
                       kWrong, 1);
            break;
        default:
            ShowMsgWnd(storeTroubleText(form_->usrtable->lastFailure()),
                       QStringLiteral("Анхаралтай!"), 1);
            break;
    }
}

void SignInScreen::registerPupil() {
    QString error;
    QString letter;
    switch (users_->registerUser(login_->text(), password_->text(), confirmation_->text(), &error,
                                 &letter)) {
        case UserRegister::Registration::Ok:
            ShowMsgWnd(QStringLiteral("      Та бүридхүүлбэт!"), QString(), 1);
            // leaveRegistration() keeps the login and password just typed and puts the focus on
            // the password, so Enter signs the new pupil in at once.
            leaveRegistration();
            break;
        case UserRegister::Registration::MissingFieldOrMismatch:
            ShowMsgWnd(
                QStringLiteral("Зарим талмай хооһон гү, али нюуса үгэеэ буруу дабтаһан байнат!"),
                QStringLiteral("Бүридхүүлхэ зүбшөөрэлгүй"), 1);
            break;
        case UserRegister::Registration::LetterOutsideCodePage:
            ShowMsgWnd(
                QStringLiteral("Букву «%1» курс не может хранить в имени. Выберите другое имя.")
                    .arg(letter),
                QStringLiteral("Бүридхүүлхэ зүбшөөрэлгүй"), 1);
            break;
        case UserRegister::Registration::LoginTaken:
            ShowMsgWnd(QStringLiteral("Бэшэһэн нэрэтнай бүридхүүлһэн байна"), kWrong, 1);
            break;
        default:
            ShowMsgWnd(storeTroubleText(form_->usrtable->lastFailure()),
                       QStringLiteral("Анхаралтай!"), 1);
            break;
    }
}

void SignInScreen::enterRegistration() {
    // registerButton_ stays on show while registering; without this check a second click would
    // clear the fields already filled.
    if (registering()) return;
    panel_->resize(291, 208);
    panel_->load(QStringLiteral("./images/account/start2.bmp"));
    confirmation_->show();
    confirmation_->clear();
    // Both buttons move down 46 pixels. Left at x 436 and y 314, registerButton_ would overlap the
    // confirmation field, which covers x 381 to 539 and y 317 to 341.
    okButton_->move(314, 358);
    registerButton_->move(436, 360);
    registerButton_->setLooks(QStringLiteral("./images/account/rbtn1.bmp"),
                              QStringLiteral("./images/account/rbtn1.bmp"));
    login_->clear();
    password_->clear();
    login_->setFocus();
}

void SignInScreen::leaveRegistration() {
    panel_->resize(291, 157);
    panel_->load(QStringLiteral("./images/account/start1.bmp"));
    registerButton_->setLooks(QStringLiteral("./images/account/rbtn0.bmp"),
                              QStringLiteral("./images/account/rbtn0.bmp"));
    confirmation_->hide();
    login_->move(381, 247);
    password_->move(381, 280);
    okButton_->move(314, 312);
    registerButton_->move(436, 314);
    password_->setFocus();
}

void SignInScreen::PanelMouseUp(QPoint pos) {
    // Only the top right corner of the panel acts. The panel is 291 wide in both modes, so that is
    // x 268 to 290 and y 0 to 18: (270, 10) passes, (270, 19) returns.
    if (pos.x() <= 267 || pos.y() >= 19) return;
    if (registering()) {
        // The corner goes back one step at a time: from registration to signing in with emptied
        // fields, and from there to the intro.
        leaveRegistration();
        login_->clear();
        password_->clear();
        login_->setFocus();
    } else {
        switchScreen(new IntroScreen(form_));
    }
}

}  // namespace tavolin
