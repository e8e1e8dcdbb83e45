/*
 * Draws the built-in family as one picture and one name label per person, and turns mouse events
 * on the labels and the background into signals. The constructor makes every control on the given
 * parent, hands it to the own callback and ends in showFamily, which puts all persons at rest.
 * Persons are numbered from 1 and the accessors subtract 1 to index their arrays, so callers must
 * stay within 1 to 34.
 */
#include "family/stages/familypictureview.h"

#include <QMouseEvent>

#include "family/builtin/builtinfamily.h"
#include "family/familysection.h"
#include "platform/fonts.h"

namespace tavolin::family {

namespace {
constexpr int kNameFont = 11;
}

FamilyLabel::FamilyLabel(QWidget* parent) : QLabel(parent) {
    setBackground(std::nullopt);
}

void FamilyLabel::setBackground(std::optional<QColor> colour) {
    setAutoFillBackground(colour.has_value());
    if (colour) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, *colour);
        setPalette(palette);
    }
    update();
}

// QLabel's handler is left out, so the event stays accepted: it does not pass on to the parent,
// and the matching release comes to this label even when the pointer has moved off it.
void FamilyLabel::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
}

void FamilyLabel::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button());
}

void FamilyLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void FamilyLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

void BackgroundPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    Picture::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

FamilyPictureView::FamilyPictureView(QWidget* parent, const std::function<void(QWidget*)>& own) {
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        auto* picture = new ActivePicture(parent);
        picture->setObjectName(QStringLiteral("Person%1").arg(p));
        picture->setScaledContents(true);
        own(picture);
        pictures_[index(p)] = picture;
        auto* name = new FamilyLabel(parent);
        name->setObjectName(QStringLiteral("Name%1").arg(p));
        name->setFont(courseFont(kNameFont));
        name->setText(builtinPerson(p).nameText());
        own(name);
        names_[index(p)] = name;
    }
    showFamily();
}

void FamilyPictureView::showFamily() {
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        setColoured(p, false);
        FamilyLabel* label = name(p);
        label->setBackground(std::nullopt);
        QFont font = label->font();
        font.setUnderline(false);
        font.setBold(false);
        label->setFont(font);
        // The size depends on the font, so it is taken only after bold and underline are off.
        label->adjustSize();
        label->move(builtinPerson(p).nameLabel);
        label->show();
    }
}

void FamilyPictureView::setColoured(int person, bool coloured, std::optional<QPoint> at) {
    const BuiltinPerson& who = builtinPerson(person);
    ActivePicture* shown = picture(person);
    // The place is set on every call, so a call without a point also brings a moved picture home.
    shown->setGeometry(QRect(at.value_or(who.picture), QSize(40, 40)));
    loadFamilyPicture(shown, coloured ? who.colourPicture() : who.greyPicture());
    // Showing the picture here undoes an earlier setVisible(false).
    shown->show();
}

void FamilyPictureView::setUnderlined(int person, bool underlined) {
    QFont font = name(person)->font();
    font.setUnderline(underlined);
    name(person)->setFont(font);
}

void FamilyPictureView::setVisible(bool visible) {
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        picture(p)->setVisible(visible);
        name(p)->setVisible(visible);
    }
}

}  // namespace tavolin::family
