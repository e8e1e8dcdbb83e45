/*
 * Paints two desktop icons as vector drawings and saves them as PNG files in an icon theme folder
 * tree. writeAppIcons goes through both names and the sizes of appIconSizes; drawAppIcon picks a
 * drawing function by name, scales the painter and returns the image. The drawing functions know
 * only the 256-unit square, so each size is painted afresh instead of being resampled from a
 * larger picture.
 */
#include "appicons.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include "contentbuilder.h"
#include "drawkit.h"

namespace tavolin::contentbuild {
namespace {

// Every icon is drawn on a 256-unit square and scaled to its size.
constexpr double kUnits = 256;

// The tile spans 12 to 244 on both axes, which leaves room for the half of the 4-unit outline that
// falls outside the path. The outline pen stays set on the painter afterwards.
void drawTile(QPainter& p, const QColor& top, const QColor& bottom) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
    QLinearGradient fill(0, 12, 0, 244);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(tile, fill);
    p.setPen(QPen(bottom.darker(140), 4));
    p.drawPath(tile);
}

void drawBook(QPainter& p) {
    drawTile(p, QColor(70, 140, 220), QColor(25, 75, 150));
    const QColor paper(255, 250, 235);
    const QColor edge(150, 120, 80);
    // side mirrors one page outline about the spine at x = 128: -1 puts the outer edge at x = 28,
    // and 1 puts it at x = 228.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(128, 84);
        page.cubicTo(128 + side * 40, 64, 128 + side * 80, 66, 128 + side * 100, 76);
        page.lineTo(128 + side * 100, 196);
        page.cubicTo(128 + side * 80, 186, 128 + side * 40, 186, 128, 206);
        page.closeSubpath();
        p.fillPath(page, paper);
        p.setPen(QPen(edge, 4));
        p.drawPath(page);
    }
    p.setPen(QPen(edge, 5));
    p.drawLine(QPointF(128, 84), QPointF(128, 206));
    draw::TextStyle letters;
    letters.colour = QColor(200, 40, 40);
    letters.bold = true;
    draw::drawText(p, QStringLiteral("Ү"), QRectF(40, 90, 84, 80), letters);
    letters.colour = QColor(25, 75, 150);
    draw::drawText(p, QStringLiteral("Һ"), QRectF(132, 90, 84, 80), letters);
}

void drawBoard(QPainter& p) {
    drawTile(p, QColor(250, 190, 70), QColor(200, 120, 20));
    const QRectF board(36, 50, 184, 130);
    p.fillRect(board.adjusted(-8, -8, 8, 8), QColor(120, 75, 35));
    p.fillRect(board, QColor(40, 100, 70));
    draw::TextStyle marks;
    marks.colour = QColor(245, 245, 235);
    marks.bold = true;
    draw::drawText(p, QStringLiteral("5 4"), board.adjusted(10, 10, -10, -10), marks);
    // drawTile leaves its pen set, so the outline is switched off to make the head a plain filled
    // disc.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawEllipse(QPointF(128, 206), 22, 22);
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(88, 222, 80, 40), 20, 20);
    p.fillPath(shoulders, QColor(60, 60, 70));
}

}  // namespace

QList<int> appIconSizes() {
    return {16, 24, 32, 48, 64, 128, 256};
}

QImage drawAppIcon(const QString& name, int size) {
    void (*painter)(QPainter&) = nullptr;
    if (name == QLatin1String("tavolin")) painter = drawBook;
    if (name == QLatin1String("tavolin-teacher")) painter = drawBoard;
    // A size of zero or less also gives a null image, before a painter is opened.
    if (!painter || size <= 0) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At size 64 the factor is 0.25, so the tile's edge at unit 12 lands on pixel 3.
    p.scale(size / kUnits, size / kUnits);
    painter(p);
    p.end();
    return image;
}

QStringList writeAppIcons(const QString& dir) {
    QStringList written;
    for (const QString& name : {QStringLiteral("tavolin"), QStringLiteral("tavolin-teacher")}) {
        for (int size : appIconSizes()) {
            const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(dir).arg(size);
            const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
            // mkpath also succeeds for a folder that already exists, so a repeated run replaces
            // the icons. The first failure ends the whole run, and files saved before it stay on
            // disk.
            if (!QDir().mkpath(folder) || !drawAppIcon(name, size).save(file, "PNG"))
                throw BuildError(QStringLiteral("cannot write the icon %1").arg(file));
            written << file;
        }
    }
    return written;
}

}  // namespace tavolin::contentbuild
