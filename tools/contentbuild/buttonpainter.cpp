// Buttons and the small glyphs of the sound player.
#include <QLinearGradient>
#include <QRadialGradient>

#include "drawkit.h"
#include "picturepainter.h"

namespace tavolin::contentbuild {

namespace {

// How a look changes the common button drawing.
struct LookStyle {
    QColor body;
    QPointF shift;     // the whole face moves by this (held down)
    QPointF shadowAt;  // shadow offset
    int shadowAlpha;
    bool gloss;
    bool pressed;  // gradient dark at the top, like a hollow
    QColor ring;   // outline around the face (hover glow, chosen mark)
    double fade;   // 0..1 toward the backdrop (disabled)
};

// The initialisers are positional, so their values must follow the field order of LookStyle; a new
// field in the middle means changing each return here.
LookStyle styleFor(const PictureDesc& desc) {
    const QColor c = desc.colour;
    switch (desc.look) {
        case ButtonLook::Down:
            // The face moves 1.5 pixels down and right while its shadow offset shrinks to 0.5, so
            // the button seems to sink into the page.
            return {c.darker(135), {1.5, 1.5}, {0.5, 0.5}, 60, false, true, Qt::transparent, 0};
        case ButtonLook::Disabled:
            // The described colour is ignored in favour of a fixed grey, and the fade later blends
            // 45% of the backdrop over the finished button.
            return {QColor(0xa8, 0xa8, 0xa8), {0, 0}, {0.5, 1}, 35, false, false,
                    Qt::transparent,          0.45};
        case ButtonLook::Hover:
            // lighter, with a glow of the accent around it (drawn separately)
            return {c.lighter(122), {0, 0}, {1, 2}, 120, true, false, Qt::transparent, 0};
        case ButtonLook::Chosen:
            return {c.darker(108), {0, 0}, {1, 2}, 120, true, false, desc.accent, 0};
        case ButtonLook::Normal:
        case ButtonLook::Grey:
            break;
    }
    // Normal and Grey share this style, so between those two looks only the colour in the
    // description can make a difference here.
    return {c, {0, 0}, {1, 2}, 120, true, false, Qt::transparent, 0};
}

QRectF faceRect(const QSize& size) {
    // room for the shadow below and right, and for the held-down shift
    return QRectF(1.5, 1.0, size.width() - 4.5, size.height() - 4.5);
}

// r must be the bounding rectangle of face, because the gradients and the gloss are placed by r
// while the fill and the outlines follow face. The ring comes last so that it covers the thin
// outline.
void paintFace(QPainter& painter, const QPainterPath& face, const QRectF& r, const LookStyle& s) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    if (s.pressed) {
        fill.setColorAt(0, s.body.darker(125));
        fill.setColorAt(0.45, s.body);
        fill.setColorAt(1, s.body.lighter(108));
    } else {
        fill.setColorAt(0, s.body.lighter(145));
        fill.setColorAt(0.5, s.body);
        fill.setColorAt(1, s.body.darker(125));
    }
    painter.fillPath(face, fill);
    if (s.gloss) {
        QPainterPath gloss;
        gloss.addRoundedRect(r.adjusted(2, 1.5, -2, -r.height() * 0.5), r.height() * 0.25,
                             r.height() * 0.25);
        QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
        shine.setColorAt(0, QColor(255, 255, 255, 130));
        shine.setColorAt(1, QColor(255, 255, 255, 10));
        painter.fillPath(gloss, shine);
    }
    // drawPath would also fill the path if a brush were set. This step counts on the painter
    // having none, otherwise the gradient would be painted over.
    painter.setPen(QPen(s.body.darker(170), 1));
    painter.drawPath(face);
    if (s.ring.alpha() > 0) {
        painter.setPen(QPen(s.ring, 2.6));
        painter.drawPath(face);
    }
}

// A caption beside the icon smaller than this is hard to read: a button tall
// enough for both then shows the caption under the icon.
constexpr int kLeastSideCaption = 14;

// Places the icon and caption inside r. The caption starts out beside the icon and moves below it
// only when the side position would make it too small; the caption is drawn last in whichever box
// was chosen.
void paintContent(QPainter& painter, const PictureDesc& desc, const QRectF& r, const LookStyle& s) {
    const bool greyed = desc.look == ButtonLook::Disabled;
    // Room on the right for the rounded end and the text's shadow, so a long
    // caption never touches the button's edge.
    const double endRoom = std::max(8.0, r.height() * 0.22);
    QRectF textBox = r.adjusted(4, 1, -endRoom, -1);
    const int startSize = static_cast<int>(r.height() * 0.45);
    if (!desc.icon.isEmpty()) {
        const double iconSize = std::min(r.height() * 0.66, r.width() * 0.8);
        QRectF iconBox =
            desc.caption.isEmpty()
                ? QRectF(r.center().x() - iconSize / 2, r.center().y() - iconSize / 2, iconSize,
                         iconSize)
                : QRectF(r.left() + 5, r.center().y() - iconSize / 2, iconSize, iconSize);
        textBox.setLeft(iconBox.right() + 4);
        // A fixed textSize rules out stacking, since the caption would not shrink anyway.
        // Measuring the text comes last in the condition, so it is skipped when the cheaper tests
        // already fail.
        const bool stacked =
            !desc.caption.isEmpty() && desc.textSize == 0 && r.height() >= 60 &&
            draw::fittingPixelSize(desc.caption, textBox, true, startSize) < kLeastSideCaption;
        if (stacked) {
            // On a face 80 high and 100 wide the band is 24 and the icon min(46, 70) = 46. The
            // icon then covers 6 to 52 below the top and the caption 54 to 78, so they stay 2
            // pixels apart.
            const double band = std::max(22.0, r.height() * 0.3);
            const double stackedIcon = std::min(r.height() - band - 10, r.width() * 0.7);
            iconBox =
                QRectF(r.center().x() - stackedIcon / 2, r.top() + 6, stackedIcon, stackedIcon);
            textBox =
                QRectF(r.left() + endRoom / 2, r.bottom() - band - 2, r.width() - endRoom, band);
        }
        draw::drawIcon(painter, desc.icon, iconBox, desc.accent, greyed);
    }
    draw::TextStyle text;
    text.colour = greyed ? QColor(0xf2, 0xf2, 0xf2) : Qt::white;
    text.shadow = greyed ? QColor(Qt::transparent) : draw::withAlpha(s.body.darker(250), 200);
    text.pixelSize = desc.textSize;
    // The size is measured again here because stacking may have replaced the box used for the
    // first measurement.
    if (text.pixelSize == 0)
        text.pixelSize = draw::fittingPixelSize(desc.caption, textBox, true, startSize);
    draw::drawText(painter, desc.caption, textBox, text);
}

// Draws the backdrop over the image at the given opacity: with 0.45 and an opaque backdrop, 55% of
// the button remains. Nothing is scaled, so both images need the same size.
void fadeToward(QImage& image, const QImage& backdrop, double amount) {
    QPainter painter(&image);
    painter.setOpacity(amount);
    painter.drawImage(0, 0, backdrop);
}

}  // namespace

// Paints on a copy of the backdrop, so the page shows through around the face. The geometry comes
// from desc.size but the canvas from the backdrop, so the two sizes must agree.
QImage paintButton(const PictureDesc& desc, const QImage& backdrop) {
    QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const LookStyle style = styleFor(desc);
    QRectF r = faceRect(desc.size).translated(style.shift);
    QPainterPath face;
    if (desc.round) {
        const double side = std::min(r.width(), r.height());
        // r becomes the centred square around the circle, so that the gradient, icon and caption
        // are placed by the circle and not by the wider button.
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        face.addEllipse(r);
    } else {
        const double radius = std::min(r.height(), r.width()) * 0.36;
        face.addRoundedRect(r, radius, radius);
    }
    {
        // This painter must be destroyed before fadeToward opens its own, as an image can have
        // only one active painter at a time.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The glow goes under the shadow and the face, so mainly its blurred rim beyond the edge
        // remains visible.
        if (desc.look == ButtonLook::Hover) {
            draw::softShadow(painter, face.translated(0, 0.5), {0, 0}, 4, desc.accent);
        }
        draw::softShadow(painter, face, style.shadowAt, 2, QColor(0, 0, 0, style.shadowAlpha));
        paintFace(painter, face, r, style);
        paintContent(painter, desc, r, style);
    }
    if (style.fade > 0) fadeToward(image, backdrop, style.fade);
    return image;
}

QImage paintGlyph(const PictureDesc& desc, const QImage& backdrop) {
    QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 50 by 50 picture gives a box of side 31 at (9.5, 9); the extra 0.5 lifts the glyph
    // slightly above the exact centre.
    const double side = std::min(desc.size.width(), desc.size.height()) * 0.62;
    const QRectF box(desc.size.width() / 2.0 - side / 2, desc.size.height() / 2.0 - side / 2 - 0.5,
                     side, side);
    draw::drawIcon(painter, desc.icon, box, desc.colour, desc.look == ButtonLook::Disabled);
    return image;
}

}  // namespace tavolin::contentbuild
