// Screens of the course's entry: plain boards, the quarters of the start
// screen with their signs, the sign-in card, and the elements (cards, edit
// beds, labels, marks) that any picture may carry.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRandomGenerator>

#include "drawkit.h"
#include "picturepainter.h"

namespace tavolin::contentbuild {

namespace {

// The size is in pixels, not points, so the lettering does not change with the resolution set for
// the screen.
QFont boldFont(int pixelSize) {
    QFont font(QString::fromLatin1(draw::kTextFamily));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// A line of text placed in `box` by `align`, with a soft shadow.
void drawAligned(QPainter& p, const QString& text, const QRectF& box, Qt::Alignment align,
                 int pixelSize, const QColor& colour, const QColor& shadow) {
    // A line break in the text starts a new line, and the lines are placed as one block.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A size of 0 or less means that none was set. The text is then fitted to the box, with 62
    // percent of the box's height passed along: 24 for a box 40 high.
    const int size = pixelSize > 0 ? pixelSize
                                   : draw::fittingPixelSize(text, box, true,
                                                            static_cast<int>(box.height() * 0.62));
    const QFont font = boldFont(size);
    const QFontMetricsF metrics(font);
    // addText() wants the baseline, so the ascent is added to the top of the centred block. Two
    // lines of height 20 around a centre at 50 start at 30; with an ascent of 16 their baselines
    // are 46 and 66.
    double y = box.center().y() - metrics.height() * lines.size() / 2.0 + metrics.ascent();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        double x = box.center().x() - width / 2;
        // Only left and right are looked at. Other values centre the line, and vertical flags
        // change nothing.
        if (align & Qt::AlignLeft)
            x = box.left();
        else if (align & Qt::AlignRight)
            x = box.right() - width;
        // As a path, the text gives its shadow and its fill exactly the same outline.
        QPainterPath path;
        path.addText(QPointF(x, y), font, line);
        if (shadow.alpha() > 0) draw::softShadow(p, path, QPointF(0.8, 1.2), 1, shadow);
        p.fillPath(path, colour);
        y += metrics.height();
    }
    p.restore();
}

void paintBox(QPainter& p, const Element& e) {
    QPainterPath card;
    card.addRoundedRect(e.rect, 12, 12);
    draw::softShadow(p, card, QPointF(2, 3), 5, QColor(0, 0, 0, 70));
    QLinearGradient fill(e.rect.topLeft(), e.rect.bottomLeft());
    fill.setColorAt(0, e.colour.lighter(108));
    fill.setColorAt(1, e.colour);
    p.fillPath(card, fill);
    p.setPen(QPen(draw::withAlpha(e.colour.darker(140), 160), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
}

void paintField(QPainter& p, const Element& e) {
    QPainterPath bed;
    bed.addRoundedRect(e.rect, 5, 5);
    p.fillPath(bed, Qt::white);
    // The clip keeps the inner shadow inside the rounded corners. It must be gone again before the
    // outline is drawn, or the outer half of that line would be cut off.
    p.save();
    p.setClipPath(bed);
    // Past its last stop a gradient goes on with the last colour, here fully transparent, so only
    // the top 6 pixels of the field are shaded although the whole rectangle is filled.
    QLinearGradient inner(e.rect.topLeft(), e.rect.topLeft() + QPointF(0, 6));
    inner.setColorAt(0, QColor(0, 0, 0, 45));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(e.rect, inner);
    p.restore();
    p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bed);
}

}  // namespace

// Draws the elements over a finished picture in the order of the list, so a label meant to stand
// on a box has to come after it.
void paintElements(QImage& image, const PictureDesc& desc) {
    if (desc.elements.isEmpty()) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Element& e : desc.elements) {
        switch (e.type) {
            case Element::Type::Box:
                paintBox(p, e);
                break;
            case Element::Type::Field:
                paintField(p, e);
                break;
            case Element::Type::Label: {
                // A label without a colour of its own takes a dark shade of the picture's colour.
                const QColor colour = e.colour.isValid() ? e.colour : desc.colour.darker(220);
                // The shadow has to contrast with the letters: white text (grey value 255) gets a
                // dark one, black text (0) a pale one.
                const bool light = qGray(colour.rgb()) > 160;
                drawAligned(p, e.text, e.rect, e.align, e.textSize, colour,
                            light ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 170));
                break;
            }
            // For a mark, `text` is the name of the icon and not something to read. It is drawn in
            // the picture's accent, so the element's own colour has no effect.
            case Element::Type::Mark:
                draw::drawIcon(p, e.text, e.rect, desc.accent);
                break;
        }
    }
}

// Paints a whole picture by itself, without a backdrop. A new QImage holds undefined pixels, so
// the gradient over the full area must come before everything else.
QImage paintBoard(const PictureDesc& desc) {
    QImage image(desc.size, QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), QSizeF(desc.size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(all.topLeft(), all.bottomRight());
    fill.setColorAt(0, desc.colour.lighter(115));
    fill.setColorAt(0.55, desc.colour);
    fill.setColorAt(1, draw::mix(desc.colour, desc.accent, 0.55));
    p.fillRect(all, fill);
    // soft bubbles of light, the same on every build
    QRandomGenerator random(qHash(desc.path.toLower()));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        const QPointF at(random.bounded(desc.size.width()), random.bounded(desc.size.height()));
        // bounded(70) gives 0 to 69, so the radii run from 18 to 87 pixels.
        const double r = 18 + random.bounded(70);
        QRadialGradient bubble(at, r);
        bubble.setColorAt(0, QColor(255, 255, 255, 40));
        bubble.setColorAt(0.8, QColor(255, 255, 255, 18));
        bubble.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(bubble);
        p.drawEllipse(at, r, r);
    }
    // a stitched band of rhombi along the bottom edge, as on a felt rug
    const double band = std::min(14.0, all.height() * 0.04);
    // The band is 4 percent of the height but at most 14: a picture 200 high gets 8, one 600 high
    // gets 14. The dark strip is 4 pixels taller than the rhombi, which leaves 2 above and 2 below
    // them.
    p.fillRect(QRectF(0, all.bottom() - band - 4, all.width(), band + 4),
               draw::withAlpha(desc.accent.darker(130), 120));
    // A rhomb is as wide as the band and the step is 1.6 times that. With a band of 14 the centres
    // are 22.4 apart and the gaps 8.4 wide.
    for (double x = 8; x < all.width(); x += band * 1.6) {
        QPainterPath rhomb;
        const double cy = all.bottom() - band / 2 - 2;
        rhomb.moveTo(x, cy - band / 2);
        rhomb.lineTo(x + band / 2, cy);
        rhomb.lineTo(x, cy + band / 2);
        rhomb.lineTo(x - band / 2, cy);
        rhomb.closeSubpath();
        p.fillPath(rhomb, QColor(255, 255, 255, 150));
    }
    if (!desc.title.isEmpty()) {
        draw::TextStyle title;
        title.colour = Qt::white;
        title.shadow = QColor(0, 0, 0, 110);
        title.pixelSize = desc.textSize;
        draw::drawText(p, desc.title, QRectF(20, 14, all.width() - 40, all.height() * 0.12), title);
    }
    return image;
}

namespace {

// The sign of an area: a rounded plaque with the icon and the caption,
// and in the hover look a second line saying what waits there.
void paintSign(QPainter& p, const PictureDesc& desc, QPointF centre, bool big) {
    // `big` is the hover look. Sizes here are fixed, and the plaque is built around the measured
    // text.
    const int captionSize = big ? 30 : 21;
    const int noteSize = 14;
    const QFont captionFont = boldFont(captionSize);
    const QFont noteFont = boldFont(noteSize);
    const double iconSide = big ? 46 : 32;
    // Only the big sign shows the title as its second line; an empty note also selects the lower
    // plaque and the single text box further down.
    const QString note = big ? desc.title : QString();
    const double textWidth =
        std::max(QFontMetricsF(captionFont).horizontalAdvance(desc.caption),
                 note.isEmpty() ? 0.0 : QFontMetricsF(noteFont).horizontalAdvance(note));
    const double height = big ? (note.isEmpty() ? 66 : 86) : 46;
    // The text box starts 8 pixels after the icon and ends 12 before the plaque's edge, and the
    // icon stands 12 in. That takes 32 of the 42, so 10 are left as slack: a caption 100 wide with
    // the small icon makes a plaque of 174 and a text box of 110. The width stops 20 pixels short
    // of the picture's.
    const double width = std::min(desc.size.width() - 20.0, textWidth + iconSide + 42);
    const QRectF plaque(centre.x() - width / 2, centre.y() - height / 2, width, height);
    QPainterPath path;
    path.addRoundedRect(plaque, height * 0.32, height * 0.32);
    draw::softShadow(p, path, QPointF(2, 4), big ? 8 : 5, QColor(0, 0, 0, big ? 120 : 90));
    QLinearGradient fill(plaque.topLeft(), plaque.bottomLeft());
    fill.setColorAt(0, desc.colour.lighter(big ? 135 : 125));
    fill.setColorAt(0.55, desc.colour);
    fill.setColorAt(1, desc.colour.darker(125));
    p.fillPath(path, fill);
    p.setPen(QPen(big ? desc.accent : QColor(255, 255, 255, 220), big ? 3.5 : 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const QRectF iconBox(plaque.left() + 12, plaque.center().y() - iconSide / 2, iconSide,
                         iconSide);
    draw::drawIcon(p, desc.icon, iconBox, desc.accent);
    const QRectF textBox(iconBox.right() + 8, plaque.top() + 4,
                         plaque.right() - iconBox.right() - 20, plaque.height() - 8);
    const QColor shadow(0, 0, 0, 130);
    if (note.isEmpty()) {
        drawAligned(p, desc.caption, textBox, Qt::AlignCenter, captionSize, Qt::white, shadow);
    } else {
        // The two boxes meet at 58 percent of the text box's height. In a plaque of 86 the text
        // box is 78 high, about 45 for the caption and 33 for the note, so changing one share
        // means changing the other.
        drawAligned(p, desc.caption, textBox.adjusted(0, 0, 0, -textBox.height() * 0.42),
                    Qt::AlignCenter, captionSize, Qt::white, shadow);
        drawAligned(p, note, textBox.adjusted(0, textBox.height() * 0.58, 0, 0), Qt::AlignCenter,
                    noteSize, desc.accent.lighter(130), shadow);
    }
}

}  // namespace

// Draws a sign on a copy of the backdrop, which itself stays unchanged. Without a `spot` the sign
// stands in the middle of the picture.
QImage paintArea(const PictureDesc& desc, const QImage& backdrop) {
    QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), QSizeF(desc.size));
    const QPointF spot = desc.spot ? QPointF(*desc.spot) : all.center();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Chosen looks the same as Hover here, and the remaining looks all get the small plain sign.
    const bool hover = desc.look == ButtonLook::Hover || desc.look == ButtonLook::Chosen;
    if (hover) {
        // the quarter lights up in the colour of where it leads
        p.fillRect(all, QColor(255, 255, 255, 46));
        // The light is centred on the sign, not on the picture. Beyond 0.7 of the width it stays
        // at its outer colour, so the far corners are tinted too.
        QRadialGradient light(spot, all.width() * 0.7);
        light.setColorAt(0, draw::withAlpha(desc.accent, 70));
        light.setColorAt(1, draw::withAlpha(desc.colour, 40));
        p.fillRect(all, light);
        // The frame runs 5 pixels inside the edge and the stroke is 7 wide, so the ring covers 1.5
        // to 8.5 pixels from the edge. Turning the stroke into a path lets softShadow() make a
        // glow of the ring alone.
        QPainterPath frame;
        frame.addRoundedRect(all.adjusted(5, 5, -5, -5), 18, 18);
        QPainterPathStroker stroker;
        stroker.setWidth(7);
        const QPainterPath ring = stroker.createStroke(frame);
        draw::softShadow(p, ring, QPointF(0, 0), 6, desc.accent);
        p.fillPath(ring, desc.accent.lighter(115));
    }
    // The sign comes last, so that the hover light and the ring lie under it.
    paintSign(p, desc, spot, hover);
    return image;
}

// Here `accent` colours the body of the card, while `colour` is for the strip and the border.
QImage paintPanel(const PictureDesc& desc, const QImage& backdrop) {
    QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The card reaches down to the last rows: buttons placed near the bottom
    // edge (the sign-in panel's OK and register buttons end 2 pixels above
    // it) then stand on the body, never on the border.
    const QRectF card(1, 1, desc.size.width() - 5, desc.size.height() - 2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    // The card ends 4 pixels before the right edge, which is the room for this shadow. Below it
    // only one pixel remains.
    draw::softShadow(p, shape, QPointF(2, 3), 3, QColor(0, 0, 0, 110));
    QLinearGradient body(card.topLeft(), card.bottomLeft());
    body.setColorAt(0, desc.accent);
    body.setColorAt(1, draw::mix(desc.accent, desc.colour, 0.14));
    p.fillPath(shape, body);
    // the caption strip along the top, the close mark in its right corner
    const QRectF strip(card.left(), card.top(), card.width(), 21);
    p.save();
    // The strip is a plain rectangle, so without the clip its square upper corners would stick out
    // of the rounded card.
    p.setClipPath(shape);
    QLinearGradient band(strip.topLeft(), strip.bottomLeft());
    band.setColorAt(0, desc.colour.lighter(130));
    band.setColorAt(1, desc.colour.darker(115));
    p.fillRect(strip, band);
    p.fillRect(QRectF(strip.left(), strip.bottom(), strip.width(), 1.5), desc.colour.darker(160));
    p.restore();
    draw::drawIcon(p, desc.icon, QRectF(strip.left() + 8, strip.top() + 2, 17, 17), desc.accent);
    // Taking 30 pixels off both ends keeps the title centred on the strip and clear of its
    // neighbours: the icon ends 25 pixels in, and the close mark begins 18 before the right end.
    drawAligned(p, desc.title, QRectF(strip.left() + 30, strip.top(), strip.width() - 60, 21),
                Qt::AlignCenter, 13, Qt::white, QColor(0, 0, 0, 120));
    // The box runs from 22 to 4 pixels before the picture's edge, so it ends just where the card
    // does. Moving the card means moving this too.
    draw::drawShape(p, QStringLiteral("close"), QRectF(desc.size.width() - 22, 1.5, 18, 18),
                    QColor(0xe5, 0x39, 0x35));
    // The border is drawn after the strip, whose fill would otherwise cover the inner half of the
    // line.
    p.setPen(QPen(desc.colour.darker(130), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return image;
}

}  // namespace tavolin::contentbuild
