/*
 * Paints a stage drawing, the part pictures over it in the order they were added, and an optional
 * frame line. The setters only store state and ask for a repaint; paintEvent() builds the picture
 * anew from it.
 */
#include "greetings/games/gamesurface.h"

#include <QPainter>

namespace tavolin {

GameSurface::GameSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gameSurface"));
    setGeometry(0, 0, 800, 600);
    // Qt does not erase an opaque widget before painting, so paintEvent() has to fill the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameSurface::setDrawing(const QPixmap& drawing, const QString& file) {
    drawing_ = drawing;
    drawingFile_ = file;
    parts_.clear();
    update();
}

void GameSurface::drawPart(const QPixmap& picture, QPoint at) {
    if (picture.isNull()) return;
    // A second picture at the same point takes over the entry, so hovering repeatedly does not
    // lengthen the list.
    for (Part& part : parts_) {
        if (part.at == at) {
            part.picture = picture;
            update(QRect(at, picture.size()));
            return;
        }
    }
    parts_.append({picture, at});
    update(QRect(at, picture.size()));
}

void GameSurface::clearParts() {
    parts_.clear();
    update();
}

void GameSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, drawing_);
    for (const Part& part : parts_)
        painter.drawPixmap(part.at, part.picture);
    if (frameLine_) {
        painter.setPen(Qt::black);
        painter.drawPolygon(
            QPolygon({QPoint(20, 100), QPoint(660, 100), QPoint(660, 580), QPoint(20, 580)}));
    }
}

}  // namespace tavolin
