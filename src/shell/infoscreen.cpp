/*
 * Shows one of three sets of information pages: a column of item pictures beside the shared web
 * browser. The constructor places the pictures and buttons by the set's layout, loads their
 * images, and opens the first page. A click on an item goes through chooseItem, which moves the
 * chosen look and then navigates to the page on disk. The browser and the background picture
 * belong to the main window, so both must exist before this screen is built.
 */
#include "shell/infoscreen.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/passingmessage.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/hoverpictures.h"
#include "shell/introscreen.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {

InfoScreen::SetLayout InfoScreen::layoutOf(int set) {
    switch (set) {
        case 1:
            return {6, 118, 53};
        case 2:
            return {6, 140, 50};
        default:
            return {10, 93, 44};
    }
}

// Items count from 1, so the first sits at firstTop itself. Item 6 of set 1 gives 118 + 5 * 53 =
// 383; item 10 of set 3 gives 93 + 9 * 44 = 489, plus 5, so 494.
int InfoScreen::itemTop(int set, int item) {
    const SetLayout layout = layoutOf(set);
    const int top = layout.firstTop + (item - 1) * layout.step;
    return (set == 3 && item == 10) ? top + 5 : top;
}

QString InfoScreen::pageAddress(const QString& programFolder, int set, int item) {
    return QStringLiteral("file://%1/data/inf/%2/%3/index.html")
        .arg(programFolder)
        .arg(set)
        .arg(item);
}

QString InfoScreen::helpAddress(int set) {
    return QStringLiteral("./help.chm::/guide/poz%1.html").arg(set);
}

// A set outside 1 to 3 becomes 1 here, before the layout and the file paths are derived from it.
InfoScreen::InfoScreen(MainWindow* form, int set)
    : ScreenObject(form), Set(set < 1 || set > 3 ? 1 : set) {
    globals().infoScreen = this;
    const SetLayout layout = layoutOf(Set);
    for (int item = 1; item <= layout.items; ++item) {
        auto* image = new InfoItemPicture(canvas(), Set, item);
        own(image);
        image->setObjectName(QStringLiteral("Item%1").arg(item));
        image->setGeometry(605, itemTop(Set, item), 184, 41);
        connect(image, &ActivePicture::released, this, [this, item] { chooseItem(item); });
        items_.append(image);
    }
    printButton_ =
        smallButton({600, 555, 41, 40}, QStringLiteral("print"), QStringLiteral("Хуудаhа хэблэхэ"));
    connect(printButton_, &PictureButton::released, this, &InfoScreen::printPage);
    homeButton_ = smallButton({645, 561, 37, 30}, QStringLiteral("home"),
                              QStringLiteral("Тус бүлэгһөө гараха"));
    connect(homeButton_, &PictureButton::released, this, &InfoScreen::goHome);
    vocabButton_ = smallButton({690, 561, 34, 29}, QStringLiteral("toli"), QStringLiteral("Толи"));
    connect(vocabButton_, &PictureButton::released, this, [] { ShowVocabulary(); });
    helpButton_ =
        smallButton({729, 561, 26, 26}, QStringLiteral("help"), QStringLiteral("Лаблаха/Туһалха"));
    connect(helpButton_, &PictureButton::released, this, [this] { ShowHelp(helpAddress(Set)); });
    exitButton_ = smallButton({756, 552, 32, 38}, QStringLiteral("exit"), QStringLiteral("Гараха"));
    connect(exitButton_, &PictureButton::released, form_, &MainWindow::ExitMouseUp);

    // Failures gather in damaged_ without stopping the loop, so one message covers the background,
    // the items and the small buttons.
    damaged_ |= !form_->Image1->load(QStringLiteral("./images/info/start1_%1.bmp").arg(Set));
    for (InfoItemPicture* image : items_) {
        damaged_ |= !image->load(InfoItemPicture::picture(0, Set, image->item()));
        image->show();
    }
    if (damaged_) tellDamaged();

    form_->webBrowser->setGeometry(5, 2, 590, 597);
    form_->webBrowser->show();
    // Opens the page directly and not through chooseItem, so Chosen stays 0 and no item looks
    // chosen until the first click.
    openPage(1);
}

InfoScreen::~InfoScreen() {
    // The browser is shared with other screens, so it is hidden here and not deleted.
    if (form_->webBrowser) form_->webBrowser->hide();
    // The pointer is cleared only if it still names this screen, so that a newer one already
    // registered there is kept.
    if (globals().infoScreen == this) globals().infoScreen = nullptr;
}

PictureButton* InfoScreen::smallButton(const QRect& geometry, const QString& name,
                                       const QString& hint) {
    auto* button = make<PictureButton>();
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setFallbackText(hint.left(1));
    const QString folder = QStringLiteral("./images/info/");
    button->setLooks(folder + name + QStringLiteral("0_%1.bmp").arg(Set),
                     folder + name + QStringLiteral("1_%1.bmp").arg(Set));
    damaged_ |= button->pictureFile().isEmpty();
    button->show();
    return button;
}

void InfoScreen::tellDamaged() {
    // Said once, without stopping the screen: the pages still work.
    showPassingMessage(form_, QMessageBox::Warning, QString(), QStringLiteral("data files damaged"),
                       QStringLiteral("DamagedMessage"));
}

void InfoScreen::chooseItem(int item) {
    // The check keeps the list index item - 1 in range.
    if (item < 1 || item > items_.size()) return;
    // A click on the item already chosen skips the change of looks but still loads its page again,
    // which brings the reader back to it after following links.
    if (item != Chosen) {
        if (Chosen != 0) items_[Chosen - 1]->setChosen(false);
        items_[item - 1]->setChosen(true);
        Chosen = item;
    }
    openPage(item);
}

void InfoScreen::openPage(int item) {
    form_->webBrowser->navigate(pageAddress(globals().programFolder, Set, item));
}

void InfoScreen::printPage() {
    form_->webBrowser->print();
}

void InfoScreen::goHome() {
    // Only the answer 1 leaves; any other result keeps the screen as it is.
    if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
    switchScreen(new IntroScreen(form_));
}

}  // namespace tavolin
