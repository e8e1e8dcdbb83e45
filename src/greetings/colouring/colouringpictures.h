#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <functional>

namespace tavolin {

// The four season pictures of the colouring game while it runs. Each season's
// colouring is kept in memory when the pupil switches to another one, and is
// gone when the game ends: nothing is left on disk for the next pupil.
class ColouringPictures {
  public:
    static constexpr int kSeasons = 4;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Gives the outline of a season (1..4); a null image stands for a
    // missing file and is shown as a blank page.
    using OutlineLoader = std::function<QImage(int season)>;

    explicit ColouringPictures(OutlineLoader loader);

    // Shows season 1..4: its colouring so far, or its outline when it was
    // never shown. Returns true when the outline was loaded (the first visit).
    bool show(int season);
    int season() const { return season_; }

    const QImage& drawing() const { return pictures_[season_ - 1]; }

    QRgb brush() const { return brush_; }
    void setBrush(QRgb colour) { brush_ = colour; }

    // Fills the region around a point of the drawing with the brush; returns
    // the pixels filled (0 on the outline or outside).
    int fillAt(QPoint at);

    // The season shown goes back to its outline.
    void erase();

  private:
    QImage outline(int season) const;

    OutlineLoader loader_;
    std::array<QImage, kSeasons> pictures_;
    int season_ = 0;
    QRgb brush_ = qRgb(255, 255, 255);
};

}  // namespace tavolin
