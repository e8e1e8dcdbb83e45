/*
 * Builds the title picture and the eight buttons of a stage's bar, and turns mouse presses and
 * releases into actions. A left press shows the pressed look; the release restores the normal look
 * and then acts, except that help already opens on the press. usable_ gates both steps and must
 * agree with the resting picture, so it changes only through setUsable. A button's enum value
 * serves as the index into places, names, pictures and flags, and the stage number is worked out
 * from it.
 */
#include "family/stagebar.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QRect>

#include "family/familymenu.h"
#include "family/familysection.h"
#include "platform/picturebutton.h"
#include "shell/screen.h"
#include "shell/vocabularyhelp.h"

namespace tavolin::family {
namespace {

struct Place {
    QRect rect;
    bool stretched;
};

// In the order of Button, from Help to Stage5, because the constructor turns the index straight
// into the enum value.
constexpr Place kPlaces[StageBar::kButtons] = {
    {{770, 560, 25, 26}, false}, {{741, 560, 29, 27}, false}, {{705, 560, 35, 27}, false},
    {{553, 370, 41, 41}, true},  {{600, 385, 40, 42}, true},  {{635, 420, 40, 41}, true},
    {{650, 463, 41, 41}, true},  {{655, 507, 41, 41}, true},
};

}  // namespace

StageBar::StageBar(MainWindow* form, QObject* owner, QWidget* parent, int ownStage,
                   const std::function<void(QWidget*)>& own, const QString& barFolder)
    : QObject(owner), form_(form), ownStage_(ownStage), barFolder_(barFolder) {
    title_ = new Picture(parent);
    title_->setObjectName(QStringLiteral("StageTitle"));
    title_->setGeometry(565, 15, 217, 22);
    loadFamilyPicture(title_,
                      QStringLiteral("\\design\\Addition\\%1 shata name.bmp").arg(ownStage));
    title_->show();
    own(title_);
    const QString hints[3] = {QStringLiteral("Лаблаха/Туһалха"), QStringLiteral("Толи"),
                              QStringLiteral("Тус бүлэгһөө гараха")};
    static const char* const names[kButtons] = {"StageHelp",    "StageDictionary", "StageHome",
                                                "StageButton1", "StageButton2",    "StageButton3",
                                                "StageButton4", "StageButton5"};
    for (int i = 0; i < kButtons; ++i) {
        const auto b = static_cast<Button>(i);
        auto* picture = new ActivePicture(parent);
        picture->setObjectName(QString::fromLatin1(names[i]));
        picture->setGeometry(kPlaces[i].rect);
        picture->setScaledContents(kPlaces[i].stretched);
        picture->setToolTip(i < 3 ? hints[i] : stageTitle(i - Stage1 + 1));
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &ActivePicture::pressed, this, [this, b](Qt::MouseButton mouse) {
            if (mouse == Qt::LeftButton) press(b);
        });
        connect(picture, &ActivePicture::released, this, [this, b](Qt::MouseButton mouse) {
            if (mouse == Qt::LeftButton) release(b);
        });
        buttons_[static_cast<std::size_t>(i)] = picture;
        own(picture);
        picture->show();
        // Comes after buttons_ is filled, because setUsable loads the picture into that entry.
        setUsable(b, !(i >= Stage1 && i - Stage1 + 1 == ownStage));
    }
}

QString StageBar::stem(Button button) {
    switch (button) {
        case Help:
            return QStringLiteral("help");
        case Dictionary:
            return QStringLiteral("dictionary");
        case Home:
            return QStringLiteral("home");
        default:
            // Stage1 is 3, so Stage2, which is 4, gives 4 - 3 + 1 = 2 and the stem "2 shata".
            return QStringLiteral("%1 shata").arg(button - Stage1 + 1);
    }
}

QString StageBar::picture(Button button, const char* look) const {
    return familyPath(barFolder_ + stem(button) + QLatin1String(look));
}

// A request to enable the own stage's button is turned down until letOwnStageRestart was called,
// so a screen may switch all stages on without leaving its own out.
void StageBar::setUsable(Button button, bool usable) {
    const bool own = button >= Stage1 && button - Stage1 + 1 == ownStage_ && !ownRestarts_;
    usable_[button] = usable && !own;
    buttons_[button]->load(picture(button, usable_[button] ? "_active.bmp" : "_not active.bmp"));
}

void StageBar::letOwnStageRestart() {
    // The flag comes first, or setUsable would still refuse. An own stage of 0 would give the
    // index of Home, hence the check below.
    ownRestarts_ = true;
    if (ownStage_ >= 1) setUsable(static_cast<Button>(Stage1 + ownStage_ - 1), true);
}

// setParent hides a widget, so each control has to be shown again.
void StageBar::moveTo(QWidget* parent) {
    title_->setParent(parent);
    title_->show();
    for (ActivePicture* picture : buttons_) {
        picture->setParent(parent);
        picture->show();
    }
}

void StageBar::press(Button button) {
    if (!usable_[button]) return;
    buttons_[button]->load(picture(button, "_clik.bmp"));
    if (button == Help) ShowHelp(familyHelpAddress());
}

void StageBar::release(Button button) {
    if (!usable_[button]) return;
    buttons_[button]->load(picture(button, "_active.bmp"));
    // Lets the restored picture be painted before the action below starts.
    QCoreApplication::processEvents();
    switch (button) {
        case Help:
            break;
        case Dictionary:
            ShowVocabulary();
            break;
        case Home:
            // Emitting with nothing connected would have no effect, so the bar checks first and
            // opens the menu itself in that case.
            if (isSignalConnected(QMetaMethod::fromSignal(&StageBar::homeChosen))) {
                emit homeChosen();
            } else {
                switchScreen(new FamilyMenu(form_));
            }
            break;
        default:
            openFamilyStage(form_, button - Stage1 + 1);
            break;
    }
}

}  // namespace tavolin::family
