/*
 * Fits a course picture into a box or, if it can't be loaded, draws a placeholder card of the same
 * size. Either way the picture control receives the requested path along with the pixmap.
 */
#include "greetings/missingpicture.h"

#include <QPainter>

#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/pictures.h"

namespace tavolin::greetings {

QPixmap missingPictureLook(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(236, 232, 222));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(6, 6, -6, -6);
    painter.setPen(QPen(QColor(170, 150, 120), 2, Qt::DashLine));
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    const QRectF band(frame.left(), frame.center().y() - 18, frame.width(), 36);
    // Clears a strip over the crossing lines so that the text stays readable; it must come after
    // them and before the text.
    painter.fillRect(band, QColor(236, 232, 222));
    painter.setPen(QColor(110, 90, 60));
    // A twelfth of the height, held between 10 and 22: height 200 gives 16, height 450 would give
    // 37 and is cut to 22.
    painter.setFont(courseFont(qBound(10, size.height() / 12, 22), true));
    painter.drawText(band, Qt::AlignCenter, QStringLiteral("Зураг олдоогүй"));
    return pixmap;
}

bool showFittedPicture(Picture* picture, const QString& coursePath, QSize box) {
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap = loadPicture(coursePath);
    if (pixmap.isNull()) {
        picture->setPicture(missingPictureLook(box), coursePath);
        return false;
    }
    picture->setPicture(pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                        coursePath);
    return true;
}

}  // namespace tavolin::greetings
