/*
 * Builds the family section's menu: a background, five stage buttons and three small buttons.
 * Every button is a FamilyMenuPicture whose tag decides whether it changes under the pointer,
 * while the actions hang on the pressed and released signals. A stage button opens its stage
 * through openFamilyStage; the small ones swap to a clicked picture on press and back on release.
 * The constructor hides the main window's Image1 and the destructor shows it again.
 */
#include "family/familymenu.h"

#include "family/familysection.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/vocabularyhelp.h"

namespace tavolin::family {

// Only stores the tag; the first picture is loaded by whoever creates the button.
FamilyMenuPicture::FamilyMenuPicture(QWidget* parent, int tag) : ActivePicture(parent) {
    setTag(tag);
}

QString FamilyMenuPicture::picture(int tag, bool hover) {
    return familyPath(QStringLiteral("\\design\\Menu\\%1_%2.bmp")
                          .arg(tag)
                          .arg(hover ? QStringLiteral("activ") : QStringLiteral("not activ")));
}

void FamilyMenuPicture::enterEvent(QEnterEvent* event) {
    ActivePicture::enterEvent(event);
    // The small buttons carry tags 6 to 8; without the check a hover would go for a file such as
    // 6_activ.bmp in place of their own picture.
    if (tag() >= 1 && tag() <= 5) load(picture(tag(), true));
}

void FamilyMenuPicture::leaveEvent(QEvent* event) {
    ActivePicture::leaveEvent(event);
    if (tag() >= 1 && tag() <= 5) load(picture(tag(), false));
}

FamilyMenu::FamilyMenu(MainWindow* form) : ScreenObject(form) {
    if (form_->Image1) form_->Image1->hide();
    background = make<Picture>();
    background->setObjectName(QStringLiteral("FamilyMenuBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    loadFamilyPicture(background, QStringLiteral("\\design\\menu\\fon.bmp"));
    background->show();

    const QRect places[5] = {{267, 50, 100, 100},
                             {375, 89, 100, 100},
                             {464, 156, 100, 100},
                             {535, 245, 100, 100},
                             {540, 355, 100, 100}};
    for (int n = 1; n <= 5; ++n) {
        auto* button = new FamilyMenuPicture(canvas(), n);
        own(button);
        button->setObjectName(QStringLiteral("FamilyStage%1").arg(n));
        button->setGeometry(places[n - 1]);
        // Buttons 1 and 2 show their pictures unscaled, 3 to 5 stretch theirs to the 100 x 100
        // place.
        button->setScaledContents(n >= 3);
        button->setAttribute(Qt::WA_TranslucentBackground);
        button->setCursor(Qt::PointingHandCursor);
        button->load(FamilyMenuPicture::picture(n, false));
        // n is captured by value, since the loop variable is gone by the time a press arrives.
        connect(button, &ActivePicture::pressed, this, [this, n] { openFamilyStage(form_, n); });
        button->show();
        stageButtons[static_cast<std::size_t>(n - 1)] = button;
    }
    helpButton = smallButton({740, 550, 25, 25}, 6, "FamilyHelp",
                             QStringLiteral("\\design\\menu\\help_active.bmp"),
                             QStringLiteral("Лаблаха/Туһалха"));
    connect(helpButton, &ActivePicture::pressed, this, &FamilyMenu::helpPressed);
    connect(helpButton, &ActivePicture::released, this, [this] {
        loadFamilyPicture(helpButton, QStringLiteral("\\design\\menu\\help_active.bmp"));
    });
    dictionaryButton = smallButton({710, 550, 30, 26}, 7, "FamilyDictionary",
                                   QStringLiteral("\\design\\menu\\dictionary_active.bmp"),
                                   QStringLiteral("Толи"));
    connect(dictionaryButton, &ActivePicture::pressed, this, [this] {
        loadFamilyPicture(dictionaryButton, QStringLiteral("\\design\\menu\\dictionary_clik.bmp"));
    });
    // The vocabulary opens on release, after the normal picture is back, whereas help and home
    // already act on the press.
    connect(dictionaryButton, &ActivePicture::released, this, [this] {
        loadFamilyPicture(dictionaryButton,
                          QStringLiteral("\\design\\menu\\dictionary_active.bmp"));
        ShowVocabulary();
    });
    homeButton =
        smallButton({675, 548, 36, 30}, 8, "FamilyHome",
                    QStringLiteral("\\design\\menu\\home_active.bmp"), QStringLiteral("Гараха"));
    connect(homeButton, &ActivePicture::pressed, this, &FamilyMenu::homePressed);
    connect(homeButton, &ActivePicture::released, this, [this] {
        loadFamilyPicture(homeButton, QStringLiteral("\\design\\menu\\home_active.bmp"));
    });
    // Going home without a registered greetings menu sets this back to 0 in openGreetingsMenu.
    globals().gameMode = 4;
}

FamilyMenu::~FamilyMenu() {
    if (form_->Image1) form_->Image1->show();
}

// Returns the button already shown but without an action; the caller connects the signals. The
// name is read as Latin-1, so Cyrillic text belongs in the hint.
FamilyMenuPicture* FamilyMenu::smallButton(const QRect& rect, int tag, const char* name,
                                           const QString& picture, const QString& hint) {
    auto* button = new FamilyMenuPicture(canvas(), tag);
    own(button);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setScaledContents(true);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    loadFamilyPicture(button, picture);
    button->show();
    return button;
}

void FamilyMenu::helpPressed() {
    loadFamilyPicture(helpButton, QStringLiteral("\\design\\menu\\help_clik.bmp"));
    ShowHelp(familyHelpAddress());
}

void FamilyMenu::homePressed() {
    loadFamilyPicture(homeButton, QStringLiteral("\\design\\menu\\home_clik.bmp"));
    // Answer 2 keeps the menu open, any other answer leaves. Opening the greetings menu stays the
    // last step, because it takes the place of this screen.
    if (ShowMsgWnd(leaveSectionQuestion(), QString(), 3) == 2) return;
    openGreetingsMenu(form_);
}

}  // namespace tavolin::family
