/*
 * Builds the stage where a press on a name in the family picture shows what that person calls the
 * others. The constructor lays out the background, stage bar, portrait and FamilyPictureView, then
 * gives each built-in person three empty term labels and wires the name and picture signals. A
 * left press on a name runs ShowRelations, which takes a term for each person from builtinTerms(),
 * cuts it with termLines() and refills the labels. A right press on a picture changes the portrait
 * alone.
 */
#include "family/stages/whoiswhoscreen.h"

#include "family/builtin/builtinfamily.h"
#include "family/familysection.h"
#include "family/stagebar.h"
#include "family/viewmath.h"
#include "platform/fonts.h"
#include "shell/mainwindow.h"

namespace tavolin::family {

namespace {
constexpr int kTermFont = 10;
constexpr int kTermLineHeight = 12;
}  // namespace

WhoIsWhoScreen::WhoIsWhoScreen(MainWindow* form) : ScreenObject(form) {
    background = make<Picture>();
    background->setObjectName(QStringLiteral("FamilyBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    loadFamilyPicture(background, QStringLiteral("\\design\\Episode I\\fon.bmp"));
    background->show();

    stageBar_ =
        std::make_unique<StageBar>(form_, nullptr, canvas(), 2, [this](QWidget* w) { own(w); });

    portrait = make<Picture>();
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->setGeometry(550, 88, 240, 240);
    portrait->setScaledContents(true);
    portrait->show();

    family_ = std::make_unique<FamilyPictureView>(canvas(), [this](QWidget* w) { own(w); });
    // Persons count from 1 and termLines_ from 0, hence p - 1; the table has 34 rows, so
    // kBuiltinPersons must not exceed that.
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        for (int k = 0; k < 3; ++k) {
            auto* line = make<QLabel>();
            line->setObjectName(QStringLiteral("Term%1_%2").arg(p).arg(k + 1));
            line->setFont(courseFont(kTermFont));
            // The labels let the mouse through, so a term lying over a name or picture does not
            // swallow its presses.
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            termLines_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k)] = line;
        }
        PlaceTermLines(p);
        FamilyLabel* name = family_->name(p);
        name->setCursor(Qt::PointingHandCursor);
        connect(name, &FamilyLabel::entered, this, [name] { name->setBackground(kHoverColour); });
        connect(name, &FamilyLabel::left, this, [name] { name->setBackground(std::nullopt); });
        connect(name, &FamilyLabel::pressed, this, [this, p](Qt::MouseButton button) {
            if (button == Qt::LeftButton) ShowRelations(p);
        });
        connect(name, &FamilyLabel::released, this, [name](Qt::MouseButton button) {
            if (button == Qt::LeftButton) name->setBackground(std::nullopt);
        });
        connect(family_->picture(p), &ActivePicture::pressed, this,
                [this, p](Qt::MouseButton button) {
                    if (button == Qt::RightButton)
                        loadFamilyPicture(portrait, builtinPerson(p).portraitFile());
                });
    }
}

// Defined here because StageBar is only declared in the header, and unique_ptr needs the whole
// type to delete it.
WhoIsWhoScreen::~WhoIsWhoScreen() = default;

void WhoIsWhoScreen::PlaceTermLines(int person) {
    const QPoint at = builtinPerson(person).terms;
    for (int k = 0; k < 3; ++k) {
        QLabel* line =
            termLines_[static_cast<std::size_t>(person - 1)][static_cast<std::size_t>(k)];
        line->move(at.x(), at.y() + k * kTermLineHeight);
        line->adjustSize();
        line->show();
    }
}

void WhoIsWhoScreen::ShowRelations(int person) {
    family_->name(person)->setBackground(kPressColour);
    family_->showFamily();
    family_->name(person)->setBackground(kPressColour);
    family_->setColoured(person, true);
    loadFamilyPicture(portrait, builtinPerson(person).portraitFile());
    for (int b = 1; b <= kBuiltinPersons; ++b) {
        const QStringList lines = termLines(termText(builtinTerms().at(person, b)));
        for (int k = 0; k < 3; ++k) {
            QLabel* line = termLines_[static_cast<std::size_t>(b - 1)][static_cast<std::size_t>(k)];
            // value(k) gives an empty string past the last piece, which wipes what an earlier
            // press left; trimmed() drops the blank that termLines keeps at the end of a piece.
            line->setText(lines.value(k).trimmed());
        }
        PlaceTermLines(b);
    }
}

}  // namespace tavolin::family
