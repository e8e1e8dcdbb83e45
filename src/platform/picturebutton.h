#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace tavolin {

// A picture that shows one file and remembers which, so scripted runs can
// report it. Loading is guarded: a missing picture leaves the label empty and
// keeps the error for whoever wants to show it.
class Picture : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile)

  public:
    explicit Picture(QWidget* parent = nullptr);

    // Shows the picture; returns false (and keeps the old one) when it cannot be read.
    bool load(const QString& coursePath, QString* error = nullptr);
    void setPicture(const QPixmap& pixmap, const QString& coursePath);
    QString pictureFile() const { return file_; }

  protected:
    // The course's pictures carry their own disabled looks: a disabled
    // picture is drawn as it is, never greyed by the style as a whole square.
    void paintEvent(QPaintEvent* event) override;

  private:
    QString file_;
};

// A picture that answers the mouse: it reports presses and releases (a
// release goes to the picture that was pressed, wherever the pointer is then)
// and the pointer entering and leaving it. The course's hover pictures are
// built on it. A numeric tag tells pictures apart, as the course's handlers do.
class ActivePicture : public Picture {
    Q_OBJECT

  public:
    explicit ActivePicture(QWidget* parent = nullptr);

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

  signals:
    void pressed(Qt::MouseButton button, QPoint pos);
    void released(Qt::MouseButton button, QPoint pos);
    void entered();
    void left();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    bool isDown() const { return down_; }
    bool isHovered() const { return hovered_; }

  private:
    bool down_ = false;
    bool hovered_ = false;
    int tag_ = 0;
};

// The course's picture button: separate pictures for the normal, held-down
// and disabled looks (and optionally a hover look). Mouse down shows the
// held-down look; mouse up shows the normal look and emits released(). The
// button keeps the mouse from press to release, so a release acts even when
// the pointer has left the picture; which mouse button was used is passed on
// and ignored by most handlers.
class PictureButton : public ActivePicture {
    Q_OBJECT

  public:
    explicit PictureButton(QWidget* parent = nullptr);

    // Course paths of the looks; an empty path means "same as normal".
    void setLooks(const QString& normal, const QString& held, const QString& disabled = {},
                  const QString& hover = {});
    QString normalLook() const { return normal_; }
    QString heldLook() const { return held_; }

    // Shown in place of the picture when the normal look cannot be read, so
    // a damaged content folder still leaves a usable button.
    void setFallbackText(const QString& text) { fallback_ = text; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showLook(const QString& coursePath);
    QString restingLook() const;

    QString normal_, held_, disabled_, hover_, fallback_;
};

}  // namespace tavolin
