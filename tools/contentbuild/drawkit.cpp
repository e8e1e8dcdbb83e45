/*
 * Draws icons, emoji, captions and shadows for the picture painters, keeping no state between
 * calls. drawIcon sends names with the "shape:" prefix to drawShape and everything else to
 * drawEmoji, which cuts a glyph out of a large off-screen picture and scales it. Shapes, the close
 * mark and captions get their shadows from softShadow, which fills the path on a separate layer,
 * blurs it and draws it beneath. Captions without a pixel size are measured by fittingPixelSize
 * first, with the same font setup that later draws them.
 */
#include "drawkit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace tavolin::contentbuild::draw {

QColor mix(const QColor& a, const QColor& b, double t) {
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// qGray weights green most and blue least, so pure red becomes 87 rather than a third of 255.
// Alpha is kept.
QColor grey(const QColor& colour) {
    const int g = qGray(colour.rgb());
    return QColor(g, g, g, colour.alpha());
}

namespace {

// One horizontal and one vertical running-sum pass over every channel.
void boxPass(QImage& image, int radius) {
    // Replaces each pixel by the mean of its neighbours up to `radius` away, first along rows,
    // then along columns, which together average over a square. Pixels are read as QRgb, so the
    // image must have 32 bits per pixel.
    const int w = image.width();
    const int h = image.height();
    std::vector<int> sums(4);
    auto run = [&](int count, auto pixelAt) {
        // The means are written back into the same pixels, so the line is copied first; otherwise
        // later means would include values that are already blurred.
        std::vector<QRgb> line(count);
        for (int i = 0; i < count; ++i)
            line[i] = *pixelAt(i);
        for (int i = 0; i < count; ++i) {
            int a = 0, r = 0, g = 0, b = 0, n = 0;
            // The window is cut off at the ends and the sum is divided by the number of pixels
            // really taken. With radius 2 the first pixel averages three pixels, so borders are
            // not darkened by missing neighbours.
            for (int k = std::max(0, i - radius); k <= std::min(count - 1, i + radius); ++k) {
                a += qAlpha(line[k]);
                r += qRed(line[k]);
                g += qGreen(line[k]);
                b += qBlue(line[k]);
                ++n;
            }
            *pixelAt(i) = qRgba(r / n, g / n, b / n, a / n);
        }
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        run(w, [row](int x) { return row + x; });
    }
    for (int x = 0; x < w; ++x) {
        run(h, [&image, x](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    }
}

}  // namespace

void blur(QImage& image, int radius) {
    if (radius <= 0) return;
    // Premultiplied pixels let the channels be averaged separately: a transparent pixel adds no
    // colour, so no dark or tinted fringe appears. The caller's image changes format here if it
    // had another one.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Repeated box passes come close to a Gaussian blur. Each uses half the radius, at least 1, so
    // radius 10 gives three passes of 5 and spreads colour up to 15 px.
    for (int pass = 0; pass < 3; ++pass)
        boxPass(image, std::max(1, radius / 2));
}

void softShadow(QPainter& painter, const QPainterPath& path, QPointF offset, int radius,
                const QColor& colour) {
    // The margin must exceed the reach of the blur, or the shadow would end in a hard edge. Radius
    // 3 blurs up to 3 px outwards and gets 8 px; radius 10 reaches 15 px and gets 22.
    const QRectF bounds = path.boundingRect().adjusted(-2 * radius - 2, -2 * radius - 2,
                                                       2 * radius + 2, 2 * radius + 2);
    // toSize() rounds to the nearest pixel and may round down, so one more pixel is added in each
    // direction.
    QImage layer(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before blur() works on the layer's pixels directly.
        // The translation moves the path to the layer's origin, and drawImage below moves it back,
        // plus the offset.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        p.fillPath(path, colour);
    }
    blur(layer, radius);
    painter.drawImage(bounds.topLeft() + offset, layer);
}

QImage emoji(const QString& text, int height) {
    // Noto Color Emoji carries bitmaps of 109 px; draw at that size, cut the
    // drawn part out and scale it smoothly.
    QFont font(QString::fromLatin1(kEmojiFamily));
    font.setPixelSize(109);
    // The canvas is larger than one 109 px glyph, so centred text has room around it. Whatever
    // falls outside is lost before the cut.
    QImage big(260, 200, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setFont(font);
        p.drawText(QRectF(0, 0, big.width(), big.height()), Qt::AlignCenter, text);
    }
    QRect drawn;
    for (int y = 0; y < big.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(big.constScanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            // Nearly transparent pixels are ignored, so a faint fringe does not enlarge the cut
            // and make the scaled emoji look smaller than its box.
            if (qAlpha(row[x]) > 8) drawn |= QRect(x, y, 1, 1);
        }
    }
    if (drawn.isEmpty()) return {};
    // Scaling to a height keeps the proportions, so the width may exceed what the caller has room
    // for. The minimum of 1 avoids the null image that Qt returns for a height of 0.
    return big.copy(drawn).scaledToHeight(std::max(1, height), Qt::SmoothTransformation);
}

void drawEmoji(QPainter& painter, const QString& text, const QRectF& box, bool greyed) {
    QImage picture = emoji(text, static_cast<int>(box.height()));
    if (picture.isNull()) return;
    // The height was fitted first; a picture that is still too wide is reduced again by its width.
    // A square emoji in a 10 x 20 box goes from 20 x 20 to 10 x 10.
    if (picture.width() > box.width()) {
        picture = picture.scaledToWidth(static_cast<int>(box.width()), Qt::SmoothTransformation);
    }
    if (greyed) {
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // The pixels are premultiplied, and a weighted mean of channels that do not exceed
                // alpha does not exceed it either, so the grey pixel remains valid.
                const int g = qGray(row[x]);
                row[x] = qRgba(g, g, g, qAlpha(row[x]));
            }
        }
    }
    const QPointF at(box.center().x() - picture.width() / 2.0,
                     box.center().y() - picture.height() / 2.0);
    painter.drawImage(at, picture);
}

namespace {

// Used for both measuring and drawing, so that the two agree. Without hinting, letter widths scale
// evenly with the size, and the minimum of 1 guards against sizes Qt does not accept.
QFont textFont(int pixelSize, bool bold) {
    QFont font(QString::fromLatin1(kTextFamily));
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

int fittingPixelSize(const QString& text, const QRectF& box, bool bold, int start) {
    int size = start;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Tries one pixel less each time until the widest line and all lines together fit. At 6 the
    // search ends whether the text fits or not, and a start of 6 or less is returned unmeasured.
    for (; size > 6; --size) {
        const QFontMetricsF metrics(textFont(size, bold));
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= box.width() && metrics.height() * lines.size() <= box.height() + 1) break;
    }
    return size;
}

void drawText(QPainter& painter, const QString& text, const QRectF& box, const TextStyle& style) {
    if (text.isEmpty()) return;
    // A given pixel size is used as it is, even if the text then runs out of the box. Otherwise
    // the search starts at 60 % of the box height, so a box 100 px high starts at 60.
    const int size = style.pixelSize > 0 ? style.pixelSize
                                         : fittingPixelSize(text, box, style.bold,
                                                            static_cast<int>(box.height() * 0.6));
    const QFont font = textFont(size, style.bold);
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double lineHeight = metrics.height();
    // addText places text by its baseline, so the ascent is added to the top of the centred block.
    // Two lines of height 20 with ascent 15 around y = 50 get baselines at 45 and 65.
    double y = box.center().y() - lineHeight * lines.size() / 2.0 + metrics.ascent();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QString& line : lines) {
        const double x = box.center().x() - metrics.horizontalAdvance(line) / 2.0;
        QPainterPath path;
        path.addText(QPointF(x, y), font, line);
        if (style.shadow.alpha() > 0) {
            softShadow(painter, path, QPointF(1, 1.5), std::max(1, size / 12), style.shadow);
        }
        // The stroke is centred on the letter's edge and the fill then covers its inner half. An
        // outline width of 3 therefore shows as a rim of about 1.5 px, and the letters keep their
        // weight.
        if (style.outline.alpha() > 0 && style.outlineWidth > 0) {
            painter.strokePath(path, QPen(style.outline, style.outlineWidth, Qt::SolidLine,
                                          Qt::RoundCap, Qt::RoundJoin));
        }
        painter.fillPath(path, style.colour);
        y += lineHeight;
    }
    painter.restore();
}

namespace {

// Measures are fractions of the box, so shapes stretch with it. An unknown name gives an empty
// path, for which drawShape shows nothing and reports no error.
QPainterPath shapePath(const QString& shape, const QRectF& b) {
    QPainterPath path;
    const double w = b.width();
    const double h = b.height();
    if (shape == QLatin1String("play")) {
        path.moveTo(b.left() + w * 0.18, b.top());
        path.lineTo(b.right(), b.center().y());
        path.lineTo(b.left() + w * 0.18, b.bottom());
        path.closeSubpath();
    } else if (shape == QLatin1String("pause")) {
        path.addRoundedRect(QRectF(b.left() + w * 0.12, b.top(), w * 0.28, h), w * 0.08, w * 0.08);
        path.addRoundedRect(QRectF(b.left() + w * 0.60, b.top(), w * 0.28, h), w * 0.08, w * 0.08);
    } else if (shape == QLatin1String("stop")) {
        path.addRoundedRect(b.adjusted(w * 0.05, h * 0.05, -w * 0.05, -h * 0.05), w * 0.18,
                            w * 0.18);
    } else if (shape == QLatin1String("check")) {
        // An open line has no area to fill, so the stroker turns it into an outline. The result
        // can then take the same gradient and rim as the other shapes.
        QPainterPath line;
        line.moveTo(b.left() + w * 0.1, b.top() + h * 0.55);
        line.lineTo(b.left() + w * 0.4, b.bottom() - h * 0.1);
        line.lineTo(b.right() - w * 0.05, b.top() + h * 0.12);
        QPainterPathStroker stroker;
        stroker.setWidth(std::min(w, h) * 0.2);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        path = stroker.createStroke(line);
    } else if (shape == QLatin1String("cross")) {
        QPainterPath line;
        line.moveTo(b.topLeft() + QPointF(w * 0.15, h * 0.15));
        line.lineTo(b.bottomRight() - QPointF(w * 0.15, h * 0.15));
        line.moveTo(b.topRight() + QPointF(-w * 0.15, h * 0.15));
        line.lineTo(b.bottomLeft() + QPointF(w * 0.15, -h * 0.15));
        QPainterPathStroker stroker;
        stroker.setWidth(std::min(w, h) * 0.22);
        stroker.setCapStyle(Qt::RoundCap);
        path = stroker.createStroke(line);
    } else if (shape == QLatin1String("door")) {
        path.addRoundedRect(QRectF(b.left() + w * 0.2, b.top(), w * 0.6, h), w * 0.12, w * 0.12);
    }
    // Winding fill keeps the area where strokes cross filled, and simplified() merges the
    // overlapping parts, so the rim drawn later does not run through the middle of the cross.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

}  // namespace

// A round red mark with a white cross: closes what it sits on.
void drawCloseMark(QPainter& painter, const QRectF& box, const QColor& colour) {
    QPainterPath disc;
    disc.addEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    softShadow(painter, disc, QPointF(0.6, 1), 1, QColor(0, 0, 0, 110));
    // Moving the gradient's centre a fifth of the box towards the upper left puts the bright spot
    // there and makes the disc look rounded.
    QRadialGradient fill(box.center() - QPointF(box.width() * 0.2, box.height() * 0.2),
                         box.width() * 0.7);
    fill.setColorAt(0, colour.lighter(140));
    fill.setColorAt(1, colour.darker(115));
    painter.fillPath(disc, fill);
    // The line width follows the box, 2.8 px for a 20 px box, but does not drop below 1.5 px, so
    // the cross stays visible on small marks.
    painter.setPen(QPen(Qt::white, std::max(1.5, box.width() * 0.14), Qt::SolidLine, Qt::RoundCap));
    const QRectF x = box.adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3,
                                  -box.height() * 0.3);
    painter.drawLine(x.topLeft(), x.bottomRight());
    painter.drawLine(x.topRight(), x.bottomLeft());
    painter.restore();
}

void drawShape(QPainter& painter, const QString& shape, const QRectF& box, const QColor& colour) {
    // The close mark needs a white cross on a coloured disc, which the single path and gradient
    // below cannot give, so it is handled before shapePath, which does not know the name.
    if (shape == QLatin1String("close")) {
        drawCloseMark(painter, box, colour);
        return;
    }
    const QPainterPath path = shapePath(shape, box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    softShadow(painter, path, QPointF(0.8, 1.2), 2, withAlpha(colour.darker(300), 120));
    // The gradient spans the box, not the path, so a shape that fills only part of the height
    // shows only part of the shading.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colour.lighter(140));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(130));
    painter.fillPath(path, fill);
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (shape == QLatin1String("door")) {
        // a little knob on the door
        painter.setBrush(QColor(0xff, 0xd5, 0x4f));
        painter.setPen(Qt::NoPen);
        const double r = std::max(1.2, box.width() * 0.07);
        painter.drawEllipse(QPointF(box.left() + box.width() * 0.66, box.center().y()), r, r);
    }
    painter.restore();
}

// `colour` matters only for shapes, since emoji bring their own. Greying therefore happens in two
// ways: a shape gets a grey base colour, while an emoji is greyed pixel by pixel.
void drawIcon(QPainter& painter, const QString& icon, const QRectF& box, const QColor& colour,
              bool greyed) {
    if (icon.isEmpty()) return;
    if (icon.startsWith(QLatin1String("shape:"))) {
        drawShape(painter, icon.mid(6), box, greyed ? grey(colour) : colour);
    } else {
        drawEmoji(painter, icon, box, greyed);
    }
}

}  // namespace tavolin::contentbuild::draw
