// Portraits of persons: a framed bust (an emoji person) on a soft ground,
// with the name on a ribbon when the picture is large enough to carry it.
#include <QLinearGradient>
#include <QRadialGradient>

#include "drawkit.h"
#include "picturepainter.h"

namespace tavolin::contentbuild {

QImage paintPortrait(const PictureDesc& desc) {
    QImage image(desc.size, QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), QSizeF(desc.size));
    const double side = std::min(all.width(), all.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    QRadialGradient ground(all.center() - QPointF(0, side * 0.15), side * 0.8);
    ground.setColorAt(0, desc.accent);
    ground.setColorAt(1, desc.colour);
    p.fillRect(all, ground);

    // a frame: wide enough to read as a photograph's mount when large
    const double rim = std::max(1.0, side / 40.0);
    p.setPen(QPen(desc.colour.darker(160), rim));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));

    const bool ribbon = !desc.caption.isEmpty() && side >= 120;
    const double ribbonHeight = ribbon ? side * 0.16 : 0;
    const QRectF bust(all.left() + side * 0.06, all.top() + side * 0.08, all.width() - side * 0.12,
                      all.height() - side * 0.08 - ribbonHeight);
    if (!desc.icon.isEmpty()) draw::drawIcon(p, desc.icon, bust, desc.colour);

    if (ribbon) {
        const QRectF band(all.left() + rim, all.bottom() - ribbonHeight - rim,
                          all.width() - 2 * rim, ribbonHeight);
        QLinearGradient fill(band.topLeft(), band.bottomLeft());
        fill.setColorAt(0, desc.colour.darker(115));
        fill.setColorAt(1, desc.colour.darker(150));
        p.fillRect(band, fill);
        draw::TextStyle style;
        style.shadow = QColor(0, 0, 0, 120);
        draw::drawText(p, desc.caption, band.adjusted(4, 2, -4, -2), style);
    }
    return image;
}

}  // namespace tavolin::contentbuild
