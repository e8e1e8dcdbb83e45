#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace tavolin {

// The painted part of a word game's screen: the stage drawing at the
// origin, the part pictures drawn over it while the pointer is on a word,
// and optionally the frame line of the body game.
class GameSurface : public QWidget {
    Q_OBJECT

  public:
    explicit GameSurface(QWidget* parent);

    void setDrawing(const QPixmap& drawing, const QString& file);
    QString drawingFile() const { return drawingFile_; }
    // Draws a part picture at a place (replacing what was drawn there).
    void drawPart(const QPixmap& picture, QPoint at);
    void clearParts();
    void setFrameLine(bool shown) { frameLine_ = shown; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Part {
        QPixmap picture;
        QPoint at;
    };
    QPixmap drawing_;
    QString drawingFile_;
    QList<Part> parts_;
    bool frameLine_ = false;
};

}  // namespace tavolin
