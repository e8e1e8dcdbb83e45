// The message dialog's background and plain gradient backgrounds.
#include <QLinearGradient>
#include <QRadialGradient>

#include "drawkit.h"
#include "picturepainter.h"

namespace tavolin::contentbuild {

namespace {

// The caption strip along the top edge: the dialog is dragged by it and its
// white caption is written on it.
constexpr int kStripHeight = 16;

// Runs first in paintDialog because the new image starts with undefined pixels, and this fill
// covers the whole rectangle. The tint stays close to the accent: slightly lighter at the top,
// with 12 % of the main colour mixed in at the bottom.
void paintBody(QPainter& painter, const QRectF& all, const PictureDesc& desc) {
    QLinearGradient body(all.topLeft(), all.bottomLeft());
    body.setColorAt(0, desc.accent.lighter(104));
    body.setColorAt(1, draw::mix(desc.accent, desc.colour, 0.12));
    painter.fillRect(all, body);
    // a soft light in the upper middle
    QRadialGradient glow(all.center().x(), all.top() + 30, all.width() * 0.5);
    // White at alpha 120 fades to nothing at half the picture's width. Past that radius the last
    // stop carries on, so filling the whole rectangle leaves the rest of the body unchanged.
    glow.setColorAt(0, QColor(255, 255, 255, 120));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(all, glow);
}

void paintStrip(QPainter& painter, const QRectF& all, const PictureDesc& desc) {
    // The strip keeps its fixed height whatever the picture size; only its width follows
    // desc.size.
    const QRectF strip(0, 0, all.width(), kStripHeight);
    QLinearGradient band(strip.topLeft(), strip.bottomLeft());
    band.setColorAt(0, desc.colour.lighter(120));
    band.setColorAt(0.5, desc.colour);
    band.setColorAt(1, desc.colour.darker(125));
    painter.fillRect(strip, band);
    // A dark line fills row 16, directly below the strip, and a faint shadow covers rows 17 and
    // 18, so the strip seems to lie above the body.
    painter.fillRect(QRectF(0, kStripHeight, all.width(), 1), desc.colour.darker(160));
    painter.fillRect(QRectF(0, kStripHeight + 1, all.width(), 2),
                     draw::withAlpha(desc.colour.darker(200), 40));
    // the sheen of the strip's upper half
    painter.fillRect(QRectF(0, 0, all.width(), kStripHeight / 2.0), QColor(255, 255, 255, 40));
    // The icon box is 13 px high (16 - 3) and centred vertically in the strip. Its 26 px width
    // leaves room for an emoji wider than it is high.
    draw::drawIcon(painter, desc.icon, QRectF(8, 1.5, 26, kStripHeight - 3), desc.accent);
}

// A row of small rhombi, the stitched border of a felt rug.
void paintOrnament(QPainter& painter, const QRectF& row, const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    // Rhombi are as wide as the row is high, and the step adds 60 % of that as a gap. For the 6 px
    // row of the dialog the step is 9.6 and the gap 3.6, with the first centre 4.8 px from the
    // left.
    const double step = row.height() * 1.6;
    for (double x = row.left() + step / 2; x < row.right(); x += step) {
        QPainterPath rhomb;
        const double h = row.height() / 2;
        rhomb.moveTo(x, row.top());
        rhomb.lineTo(x + h, row.center().y());
        rhomb.lineTo(x, row.bottom());
        rhomb.lineTo(x - h, row.center().y());
        rhomb.closeSubpath();
        painter.fillPath(rhomb, colour);
        painter.setBrush(QColor(255, 255, 255, 170));
        painter.drawEllipse(QPointF(x, row.center().y()), h * 0.3, h * 0.3);
    }
    painter.restore();
}

void paintMemoBed(QPainter& painter) {
    // the text box itself is painted by the dialog at 24,32 345x49; this is
    // the lighter bed around it
    QPainterPath bed;
    // These coordinates are absolute and do not follow desc.size, so they have to change together
    // with the text box named above. The bed leaves 5 px free on the left and right of that box
    // and above it.
    bed.addRoundedRect(QRectF(19, 27, 355, 59), 8, 8);
    draw::softShadow(painter, bed, QPointF(0, 1.5), 3, QColor(0, 0, 0, 70));
    painter.fillPath(bed, QColor(0xf6, 0xf6, 0xf4));
    painter.setPen(QPen(QColor(0xd0, 0xcb, 0xbd), 1));
    painter.drawPath(bed);
}

}  // namespace

// Paints from back to front, and the order matters: the body would cover anything painted before
// it, and the frame comes last so that it stays whole over the ends of the strip. The title and
// caption of the description are not drawn here.
QImage paintDialog(const PictureDesc& desc) {
    QImage image(desc.size, QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), QSizeF(desc.size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBody(painter, all, desc);
    paintMemoBed(painter);
    paintOrnament(painter, QRectF(4, all.height() - 9, all.width() - 8, 6),
                  draw::withAlpha(desc.colour, 150));
    paintStrip(painter, all, desc);
    painter.setPen(QPen(desc.colour.darker(150), 2));
    painter.setBrush(Qt::NoBrush);
    // A 2 px pen is centred on its line, so insetting the rectangle by 1 px puts the frame exactly
    // on the outermost two pixels instead of cutting half of it off.
    painter.drawRect(all.adjusted(1, 1, -1, -1));
    return image;
}

QImage paintBackground(const PictureDesc& desc) {
    QImage image(desc.size, QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), QSizeF(desc.size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient fill(all.topLeft(), all.bottomLeft());
    fill.setColorAt(0, desc.colour);
    fill.setColorAt(1, desc.accent);
    painter.fillRect(all, fill);
    if (!desc.icon.isEmpty()) {
        // The icon is sized by the shorter side and sits in the lower right corner with a margin
        // of a tenth of its own size. For 400 x 300 the side is 135 px and the margin 13.5 px.
        const double side = std::min(all.width(), all.height()) * 0.45;
        painter.setOpacity(0.35);
        draw::drawIcon(painter, desc.icon,
                       QRectF(all.right() - side * 1.1, all.bottom() - side * 1.1, side, side),
                       desc.colour.darker(140));
        // The opacity belongs to the painter, so without this reset the title and caption would be
        // drawn faint as well.
        painter.setOpacity(1);
    }
    // Without a caption the title gets 80 % of the height. With one it gets 30 % and ends at 38 %,
    // and the caption box starts 4 px below that.
    const QRectF titleBox(all.left() + all.width() * 0.05, all.top() + all.height() * 0.08,
                          all.width() * 0.9, all.height() * (desc.caption.isEmpty() ? 0.8 : 0.3));
    draw::TextStyle title;
    title.colour = desc.colour.darker(250);
    title.outline = Qt::white;
    title.outlineWidth = 3;
    title.pixelSize = desc.textSize;
    draw::drawText(painter, desc.title, titleBox, title);
    draw::TextStyle caption;
    caption.colour = desc.colour.darker(220);
    caption.bold = false;
    // Two thirds of the title size, so 24 gives 16. A size of 0 is passed on and makes drawText
    // fit the caption to its own box, independently of the title.
    caption.pixelSize = desc.textSize > 0 ? desc.textSize * 2 / 3 : 0;
    draw::drawText(
        painter, desc.caption,
        QRectF(titleBox.left(), titleBox.bottom() + 4, titleBox.width(), all.height() * 0.45),
        caption);
    return image;
}

}  // namespace tavolin::contentbuild
