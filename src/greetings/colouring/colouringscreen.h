#pragma once

#include <QImage>
#include <QPixmap>
#include <QVector>
#include <functional>

#include "greetings/colouring/colouringpictures.h"
#include "platform/picturebutton.h"
#include "shell/screen.h"

namespace tavolin {

class GameFrame;

// A palette square: its colour with a black edge, the colour's name as its
// hint; a press chooses it, a double click says its name.
class ColourSwatch : public ActivePicture {
    Q_OBJECT

  public:
    ColourSwatch(QWidget* parent, int number, QRgb colour, const QString& name);

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The colouring game's painted area: the background, the black frame and
// the picture being coloured. A press or a drag with only the left button
// fills the region under the pointer.
class ColouringSurface : public QWidget {
    Q_OBJECT

  public:
    ColouringSurface(QWidget* parent, const QPixmap& background, ColouringPictures& pictures);

    static constexpr QRect kArea{75, 100, 640, 480};  // left 75 .. right 715, top 100 .. bottom 580

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void fillAt(QMouseEvent* event);

    QPixmap background_;
    ColouringPictures& pictures_;
};

// The colouring game "Шэдитэ биирэ": four season outlines, a palette of 18
// named colours, season buttons, erase and save. The seasons keep their
// colouring while the game runs.
class ColouringScreen : public ScreenObject {
    Q_OBJECT

  public:
    static constexpr const char* kFolder = "./images/games/p1/";

    ColouringScreen(MainWindow* form, GameFrame* frame);
    ~ColouringScreen() override;

    void chooseColour(int number);
    void sayColour(int number);
    void showSeason(int season);
    // Asks first; true when the picture was erased.
    bool erase();
    // Asks for a file name and saves the picture there, as PNG when the name
    // ends in .png and as BMP otherwise (".bmp" is added to a name without
    // one). A picture that cannot be written is kept and the pupil told.
    void save();
    // Saves the picture to `fileName`; returns the file written, or an empty
    // string with `error` set.
    QString saveTo(QString fileName, QString* error) const;

    // Stops the game's sound and gives the pointer back; the frame calls it
    // when the pupil leaves.
    void leave();

    // The file dialog, replaceable so tests can answer it.
    void setFileNameAsker(std::function<QString()> asker) { askFileName_ = std::move(asker); }

    const ColouringPictures& pictures() const { return pictures_; }
    ColouringSurface* surface() const { return surface_; }

  private:
    void createSwatches();
    void createButtons();
    void setPointer();
    QString defaultAsk() const;

    GameFrame* frame_;
    ColouringPictures pictures_;
    ColouringSurface* surface_ = nullptr;
    QVector<ActivePicture*> seasonButtons_;
    PictureButton* saveButton_ = nullptr;
    PictureButton* eraseButton_ = nullptr;
    std::function<QString()> askFileName_;
    bool left_ = false;
};

}  // namespace tavolin
