#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Small drawing helpers shared by the picture painters: soft shadows, emoji,
// captions and the drawn icon shapes.
namespace tavolin::contentbuild::draw {

// The font of every caption.
inline constexpr const char* kTextFamily = "DejaVu Sans";
inline constexpr const char* kEmojiFamily = "Noto Color Emoji";

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor colour, int alpha);
QColor grey(const QColor& colour);

// Blurs an ARGB32 premultiplied image in place (three box passes).
void blur(QImage& image, int radius);

// Draws `path` as a blurred shadow of `colour`, moved by `offset`.
void softShadow(QPainter& painter, const QPainterPath& path, QPointF offset, int radius,
                const QColor& colour);

// An emoji cut to its drawn pixels and scaled to `height`; null when the
// emoji font draws nothing for it.
QImage emoji(const QString& text, int height);
// Draws an emoji centred in `box`, as large as fits.
void drawEmoji(QPainter& painter, const QString& text, const QRectF& box, bool greyed = false);

// A caption centred in `box`; `pixelSize` 0 shrinks it until it fits.
struct TextStyle {
    QColor colour = Qt::white;
    QColor outline = Qt::transparent;  // a drawn rim around each letter
    QColor shadow = Qt::transparent;
    int pixelSize = 0;
    bool bold = true;
    double outlineWidth = 0;
};
void drawText(QPainter& painter, const QString& text, const QRectF& box, const TextStyle& style);
int fittingPixelSize(const QString& text, const QRectF& box, bool bold, int start);

// A drawn icon ("play", "pause", "stop", "check", "cross", "door") in `box`.
void drawShape(QPainter& painter, const QString& shape, const QRectF& box, const QColor& colour);

// An icon given as "shape:NAME" or as emoji text.
void drawIcon(QPainter& painter, const QString& icon, const QRectF& box, const QColor& colour,
              bool greyed = false);

}  // namespace tavolin::contentbuild::draw
