/*
 * Replaces the gallery's large titled picture with a small one above a read-only text. The list,
 * stepping and closing come from PictureGallery, whose handlers reach the two overrides here
 * through virtual calls. ShowPicture does not call the base version, so it has to set the shared
 * state itself, while ClosePicture builds on it.
 */
#include "greetings/gallery/textgallery.h"

#include <QLabel>
#include <QListWidget>
#include <QTextEdit>

#include "greetings/courselines.h"
#include "greetings/missingpicture.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"

namespace tavolin::greetings {

TextGallery::TextGallery(MainWindow* form, int number) : PictureGallery(form, number) {
    setButtonEnabled(checkImage, false);
    pictureText = make<QTextEdit>();
    pictureText->setObjectName(QStringLiteral("pictureText"));
    pictureText->setGeometry(50, 320, 700, 200);
    pictureText->setFrameStyle(QFrame::NoFrame);
    pictureText->setReadOnly(true);
    pictureText->setLineWrapMode(QTextEdit::WidgetWidth);
    pictureText->setFont(courseFont(16));
    pictureText->setStyleSheet(QStringLiteral("QTextEdit{background:rgb(227,227,227);}"));
    pictureText->hide();
    // The base constructor has already made the picture; this shrinks it and keeps its x, which
    // ShowPicture recomputes anyway.
    picture->setGeometry(picture->x(), 150, 186, 137);
}

void TextGallery::ShowPicture(int index) {
    if (index < 0 || index >= titles_.size()) return;
    // Text pages count from 1 like the pictures and have no extension: row 0 reads "id_1".
    const QString page = contentFolder() + QStringLiteral("id_%1").arg(index + 1);
    if (auto lines = readCourseLines(page)) {
        pictureText->setPlainText(lines->join(QLatin1Char('\n')));
    } else {
        // A missing text does not stop the picture from being shown; the notice also replaces the
        // text of the picture before.
        pictureText->setPlainText(QStringLiteral("(Энэ зурагай бэшэг олдоогүй.)"));
    }
    EnableNavigation();
    closeImage->show();
    closeImage->raise();
    pictureList->hide();
    creditLabel->hide();
    // step() counts from this index, so leaving it unset would make previous and next start from
    // an old picture.
    pictureIndex_ = index;
    showFittedPicture(picture, pictureFile(index), picture->size());
    // The top is fixed instead of centred: a picture 137 high ends at y 287, above the text that
    // starts at 320.
    picture->move((800 - picture->width()) / 2, 150);
    pictureText->show();
    picture->show();
}

void TextGallery::ClosePicture() {
    PictureGallery::ClosePicture();
    DisableNavigation();
    // The base class knows nothing of the text box, which would otherwise stay on screen with the
    // list.
    pictureText->hide();
}

}  // namespace tavolin::greetings
