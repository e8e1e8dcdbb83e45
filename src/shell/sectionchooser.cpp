/*
 * Lets the pupil pick a part, then a sub-part, and hands both to the factory registered for that
 * part, which builds the next screen. Choosing a part records it in SelectedPart, restores the
 * previous part's button and readies the sub-part buttons; part 4 opens directly. A tag of -1
 * marks a picture as out of play, since pictureOf has no name for it. The factories sit in one
 * table shared by all choosers and are looked up only when a part is opened.
 */
#include "shell/sectionchooser.h"

#include <QCoreApplication>

#include "shell/globals.h"
#include "shell/hoverpictures.h"
#include "shell/introscreen.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

constexpr int kHomeTag = 5, kVocabTag = 6, kHelpTag = 7, kSubPartTag = 8, kExitTag = 12;

QString buttonPicture(const QString& name) {
    return QStringLiteral(".\\images\\1part\\buttons\\") + name;
}

std::array<PartFactory, 4>& partFactories() {
    static std::array<PartFactory, 4> factories;
    return factories;
}

}  // namespace

void registerPart(int part, PartFactory factory) {
    // Numbers outside 1 to 4 are ignored, and registering a part again replaces its factory.
    if (part >= 1 && part <= 4) partFactories()[part - 1] = std::move(factory);
}

QString leavePartQuestion() {
    return QStringLiteral("             Тус бүлэг сооһоо гарахашни гү?");
}

SectionChooser::SectionChooser(MainWindow* form) : ScreenObject(form) {
    globals().sectionChooser = this;
    for (int i = 1; i <= 12; ++i) {
        // Tags 1 to 8 use their own picture number, 9 to 11 share number 8, and 12 uses 9: the
        // exit button gets 9_1.bmp for hover and 9_2.bmp at rest.
        const int picture = i <= 8 ? i : (i == 12 ? 9 : 8);
        HoverNames[i - 1] = QStringLiteral("%1_1.bmp").arg(picture);
        NormalNames[i - 1] = QStringLiteral("%1_2.bmp").arg(picture);
    }
    form_->Image1->load(QStringLiteral(".\\images\\1part\\start.bmp"));
    createSubPartButtons();
    // Lets the background and the sub-part buttons paint before the remaining buttons are built.
    QCoreApplication::processEvents();
    createBottomButtons();
    createPartButtons();
}

SectionChooser::~SectionChooser() {
    // Screens are deleted late, so a newer chooser may already have entered itself here; its
    // pointer must not be cleared.
    if (globals().sectionChooser == this) globals().sectionChooser = nullptr;
}

QString SectionChooser::helpAddress() {
    return QStringLiteral("./help.chm::/guide/ps.html");
}

QString SectionChooser::pictureOf(int tag, bool hover) const {
    // Guards the array index; tag -1 gives an empty name.
    if (tag < 1 || tag > 12) return {};
    return buttonPicture(hover ? HoverNames[tag - 1] : NormalNames[tag - 1]);
}

ChooserPicture* SectionChooser::button(const QRect& geometry, int tag, const QString& name,
                                       const QString& hint) {
    auto* image =
        new ChooserPicture(canvas(), [this](int t, bool hover) { return pictureOf(t, hover); });
    // make() passes only the canvas to a constructor, so this picture is built by hand and must be
    // handed to own() to be hidden and deleted with the screen.
    own(image);
    image->setObjectName(name);
    image->setGeometry(geometry);
    image->setTag(tag);
    image->setAttribute(Qt::WA_TranslucentBackground);
    if (!hint.isEmpty()) image->setToolTip(hint);
    image->show();
    return image;
}

void SectionChooser::createSubPartButtons() {
    const QPoint places[4] = {{318, 128}, {256, 196}, {220, 260}, {202, 340}};
    for (int k = 1; k <= 4; ++k) {
        ChooserPicture* sub =
            button(QRect(places[k - 1], QSize(35, 35)), -1, QStringLiteral("SubPart%1").arg(k), {});
        sub->load(buttonPicture(QStringLiteral("8_2.bmp")));
        // Connected from the start, although the tag is -1 until a part is chosen; SubPartMouseUp
        // turns away clicks that come too early.
        connect(sub, &ActivePicture::released, this, [this, k] { SubPartMouseUp(k); });
        SubPartButtons[k - 1] = sub;
    }
}

void SectionChooser::createBottomButtons() {
    struct Bottom {
        QRect geometry;
        int tag;
        const char* name;
        QString hint;
        ChooserPicture** field;
    };
    const Bottom bottoms[] = {
        {{700, 555, 40, 35}, kVocabTag, "Vocab", QStringLiteral("Толи"), &VocabButton},
        {{655, 555, 40, 35}, kHomeTag, "Home", QStringLiteral("Тус бүлэгһөө гараха"), &HomeButton},
        {{745, 555, 40, 35}, kHelpTag, "Help", QStringLiteral("Лаблаха/Туһалха"), &HelpButton},
        {{750, 6, 32, 35}, kExitTag, "Exit", QStringLiteral("Гараха"), &ExitButton},
    };
    for (const Bottom& b : bottoms) {
        ChooserPicture* image = button(b.geometry, b.tag, QString::fromLatin1(b.name), b.hint);
        image->load(pictureOf(b.tag, false));
        // The handler needs its own copy of the tag, because the table b refers to is gone by the
        // time of a click.
        const int tag = b.tag;
        connect(image, &ActivePicture::released, this, [this, tag] { BottomMouseUp(tag); });
        *b.field = image;
    }
}

void SectionChooser::createPartButtons() {
    for (int n = 1; n <= 4; ++n) {
        ChooserPicture* part =
            button(QRect(545, 100 + 50 * n, 246, 49), n, QStringLiteral("Part%1").arg(n), {});
        part->load(pictureOf(n, false));
        connect(part, &ActivePicture::released, this, [this, n] { PartMouseUp(n); });
        PartButtons[n - 1] = part;
    }
}

// Going from part 1 to part 2 loads 2_1.bmp, gives button 1 its tag 1 and 1_2.bmp back, loads
// background 2.bmp and sets button 2's tag to -1. The previous button must be restored before
// SelectedPart is overwritten, as that is the only record of it.
void SectionChooser::PartMouseUp(int part) {
    ChooserPicture* chosen = PartButtons[part - 1];
    if (chosen->tag() == -1) return;  // already the chosen part
    chosen->load(pictureOf(part, true));
    if (SelectedPart != 0) {
        ChooserPicture* previous = PartButtons[SelectedPart - 1];
        previous->setTag(SelectedPart);
        previous->load(pictureOf(SelectedPart, false));
        QCoreApplication::processEvents();
    }
    SelectedPart = part;
    if (part == 4) {
        // The greetings part has no sub-parts: those of a part chosen before
        // go back to rest, so none can open the wrong part.
        for (ChooserPicture* sub : SubPartButtons) {
            sub->setTag(-1);
            sub->load(buttonPicture(QStringLiteral("8_2.bmp")));
        }
        // Button 4 keeps its tag, so another click on it gets past the check above and opens the
        // part again.
        openPart(form_, 4, 0);
        return;
    }
    form_->Image1->load(QStringLiteral(".\\images\\1part\\background\\%1.bmp").arg(part));
    for (ChooserPicture* sub : SubPartButtons)
        sub->setTag(kSubPartTag);
    // Part 3 hides the fourth sub-part; choosing part 1 or 2 afterwards shows it again.
    SubPartButtons[3]->setVisible(part != 3);
    chosen->setTag(-1);
}

void SectionChooser::SubPartMouseUp(int subPart) {
    if (SelectedPart == 0 || SelectedPart == 4) return;
    openPart(form_, SelectedPart, subPart);
}

void SectionChooser::BottomMouseUp(int tag) {
    switch (tag) {
        case kHomeTag:
            // Only yes gives 1; no, or closing the question, leaves the pupil on the chooser.
            if (ShowMsgWnd(leavePartQuestion(), QString(), 3) == 1)
                switchScreen(new IntroScreen(form_));
            break;
        case kVocabTag:
            ShowVocabulary();
            break;
        case kHelpTag:
            ShowHelp(helpAddress());
            break;
        case kExitTag:
            form_->ExitMouseUp();
            break;
        default:
            break;
    }
}

void SectionChooser::openPart(MainWindow* form, int part, int subPart) {
    if (part < 1 || part > 4) return;
    // An unregistered slot holds an empty function, which tests false and leads to the message
    // below. Part 2 with sub-part 3 calls the factory in slot 1 with 3.
    if (const PartFactory& factory = partFactories()[part - 1]) {
        switchScreen(factory(form, subPart));
        return;
    }
    // A part this program does not have yet: the pupil stays on the chooser.
    static const char* const names[] = {"Хэлэнэй дүрим", "Уран зохёол", "Багшада", "Амар сайн"};
    ShowMsgWnd(
        QStringLiteral("«%1» хэсэг удахгүй бэлэн болохо.").arg(QString::fromUtf8(names[part - 1])),
        QStringLiteral("Анхаралтай!"), 1);
}

}  // namespace tavolin
