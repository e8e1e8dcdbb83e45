#include "picturepainter.h"

#include "drawkit.h"

namespace tavolin::contentbuild {

void paintDecor(QImage& image, const PictureSpec& spec) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Decor& d : spec.decor) {
        const QRectF box(d.centre.x() - d.size, d.centre.y() - d.size / 2.0, 2.0 * d.size, d.size);
        draw::drawEmoji(painter, d.emoji, box);
    }
}

QImage paintPicture(const PictureSpec& spec, const QImage& backdrop) {
    QImage image;
    switch (spec.kind) {
        case PictureKind::Button:
            image = paintButton(spec, backdrop);
            break;
        case PictureKind::Glyph:
            image = paintGlyph(spec, backdrop);
            break;
        case PictureKind::Dialog:
            image = paintDialog(spec);
            break;
        case PictureKind::Scene:
            image = paintScene(spec);
            break;
        case PictureKind::Background:
            image = paintBackground(spec);
            break;
        case PictureKind::Area:
            image = paintArea(spec, backdrop);
            break;
        case PictureKind::Board:
            image = paintBoard(spec);
            break;
        case PictureKind::Panel:
            image = paintPanel(spec, backdrop);
            break;
    }
    paintElements(image, spec);
    paintDecor(image, spec);
    return image;
}

}  // namespace tavolin::contentbuild
