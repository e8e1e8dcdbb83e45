/*
 * Shows either a list of picture titles or one picture with its caption. The constructor builds
 * both sets of controls and starts with the list; a double-click leads to ShowPicture, and
 * ClosePicture undoes its changes. Previous and next are enabled only while a picture is shown,
 * and the position in the title list also gives the picture's file name.
 */
#include "greetings/gallery/picturegallery.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include "greetings/courselines.h"
#include "greetings/gallery/gallerycredits.h"
#include "greetings/missingpicture.h"
#include "platform/fonts.h"
#include "platform/passingmessage.h"
#include "platform/picturebutton.h"
#include "shell/mainwindow.h"

namespace tavolin::greetings {

// On one line between the left margin and the screen's right edge, above
// the border along the bottom: a long credit is set smaller.
void PictureGallery::placeCredit() {
    constexpr int kLeft = 100, kRight = 796, kBorderTop = 582;
    // The first size that fits the 696 pixels between the edges is kept; if none does, the credit
    // stays at size 9.
    for (int size = 13; size >= 9; --size) {
        creditLabel->setFont(courseFont(size));
        creditLabel->adjustSize();
        if (creditLabel->width() <= kRight - kLeft) break;
    }
    // The top is never below 570 and the bottom never below 582: a label 20 high goes to 562, one
    // 10 high to 570.
    creditLabel->move(kLeft, std::min(570, kBorderTop - creditLabel->height()));
}

PictureGallery::PictureGallery(MainWindow* form, int number)
    : SectionFrame(form, QLatin1Char('y'), number) {
    checkImage->hide();

    creditLabel = make<QLabel>();
    creditLabel->setObjectName(QStringLiteral("credit"));
    creditLabel->setStyleSheet(QStringLiteral("color:rgb(240,240,240);background:transparent;"));
    creditLabel->setText(galleryCredit(number));
    // The enabled flag remembers whether the gallery has a credit, and ClosePicture reads it to
    // decide whether to show the label again.
    creditLabel->setEnabled(!creditLabel->text().isEmpty());
    placeCredit();
    creditLabel->setVisible(creditLabel->isEnabled());

    DisableNavigation();
    // ClosePicture is virtual, so a derived gallery's version runs from this one connection.
    connect(closeImage, &PictureButton::released, this, [this] { ClosePicture(); });

    pictureList = make<QListWidget>();
    pictureList->setObjectName(QStringLiteral("list"));
    pictureList->setGeometry(175, 100, 450, 450);
    pictureList->setFont(courseFont(14));
    pictureList->setStyleSheet(
        QStringLiteral("QListWidget{background:rgb(250,246,236);border:2px solid rgb(150,110,60);}"
                       "QListWidget::item{padding:3px;}"
                       "QListWidget::item:selected{background:rgb(255,192,0);color:black;}"));
    connect(pictureList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ShowPicture(pictureList->row(item)); });
    // When the read fails, titles_ stays empty and ShowPicture then refuses every index.
    if (auto lines = readCourseLines(contentFolder() + QStringLiteral("id.txt"))) {
        titles_ = *lines;
        pictureList->addItems(titles_);
    } else {
        showPassingMessage(form_, QMessageBox::Warning, QStringLiteral("Tavolin"),
                           QStringLiteral("no files"), QStringLiteral("NoFiles"));
    }
    pictureList->show();

    picture = make<Picture>();
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(100, 135, 600, 450);
    picture->hide();

    pictureCaption = make<QLabel>();
    pictureCaption->setObjectName(QStringLiteral("pictureCaption"));
    pictureCaption->setFont(courseFont(16));
    pictureCaption->setStyleSheet(QStringLiteral("color:rgb(78,52,46);background:transparent;"));
    pictureCaption->hide();
}

// Rows count from 0 and files from 1, so row 0 is 1.jpg.
QString PictureGallery::pictureFile(int index) const {
    return contentFolder() + QString::number(index + 1) + QStringLiteral(".jpg");
}

bool PictureGallery::showsPicture() const {
    // isHidden reports the widget's own state, so the answer does not depend on whether the parent
    // is on screen.
    return !picture->isHidden();
}

void PictureGallery::ShowPicture(int index) {
    // Also stops the index 0 that wrappedIndex gives for an empty list.
    if (index < 0 || index >= titles_.size()) return;
    closeImage->show();
    closeImage->raise();
    pictureList->hide();
    creditLabel->hide();
    EnableNavigation();
    pictureIndex_ = index;
    showFittedPicture(picture, pictureFile(index), picture->size());
    // Centred by the size after fitting: 600 by 450 gives 100, 135, the place set in the
    // constructor.
    picture->move((800 - picture->width()) / 2, (720 - picture->height()) / 2);
    picture->show();
    pictureCaption->setText(titles_[index]);
    pictureCaption->adjustSize();
    pictureCaption->move((800 - pictureCaption->width()) / 2, 105);
    pictureCaption->show();
    pictureCaption->raise();
}

void PictureGallery::step(int by) {
    if (!showsPicture()) return;
    // With five titles, a step of 1 from index 4 leads to 0, and a step of -1 from 0 leads to 4.
    ShowPicture(wrappedIndex(pictureIndex_, by, static_cast<int>(titles_.size())));
}

void PictureGallery::Prev() {
    SectionFrame::Prev();
    step(-1);
}

void PictureGallery::Next() {
    SectionFrame::Next();
    step(1);
}

void PictureGallery::ClosePicture() {
    picture->hide();
    pictureList->show();
    DisableNavigation();
    creditLabel->setVisible(creditLabel->isEnabled());
    closeImage->hide();
    pictureCaption->hide();
}

}  // namespace tavolin::greetings
