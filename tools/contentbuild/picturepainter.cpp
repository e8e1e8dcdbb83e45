/*
 * Turns a picture description into a finished image in three layers: the painter for its kind
 * makes the base, then the element lines and last the emoji go over it. That order matters,
 * because a later layer covers an earlier one. The backdrop is passed on just for buttons, glyphs,
 * areas and panels; the other kinds are painted from the description alone.
 */
#include "picturepainter.h"

#include "drawkit.h"
#include "sketchpainter.h"

namespace tavolin::contentbuild {

void paintDecor(QImage& image, const PictureDesc& desc) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Decor& d : desc.decor) {
        // The box is twice as wide as it is high: size 32 at (100, 50) spans x 68 to 132 and y 34
        // to 66.
        const QRectF box(d.centre.x() - d.size, d.centre.y() - d.size / 2.0, 2.0 * d.size, d.size);
        draw::drawEmoji(painter, d.emoji, box);
    }
}

QImage paintSketch(const PictureDesc& desc) {
    const QImage whole =
        paintSketchSubject(desc.subject).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A part reaching past the drawing's edge is no error: the copy still has desc.size, with
    // transparent pixels where nothing was drawn.
    return whole.copy(QRect(desc.spot.value_or(QPoint(0, 0)), desc.size));
}

QImage paintPicture(const PictureDesc& desc, const QImage& backdrop) {
    QImage image;
    switch (desc.kind) {
        case PictureKind::Button:
            image = paintButton(desc, backdrop);
            break;
        case PictureKind::Glyph:
            image = paintGlyph(desc, backdrop);
            break;
        case PictureKind::Dialog:
            image = paintDialog(desc);
            break;
        case PictureKind::Scene:
            image = paintScene(desc);
            break;
        case PictureKind::Background:
            image = paintBackground(desc);
            break;
        case PictureKind::Area:
            image = paintArea(desc, backdrop);
            break;
        case PictureKind::Board:
            image = paintBoard(desc);
            break;
        case PictureKind::Panel:
            image = paintPanel(desc, backdrop);
            break;
        case PictureKind::Portrait:
            image = paintPortrait(desc);
            break;
        case PictureKind::Sketch:
            image = paintSketch(desc);
            break;
    }
    paintElements(image, desc);
    paintDecor(image, desc);
    return image;
}

}  // namespace tavolin::contentbuild
