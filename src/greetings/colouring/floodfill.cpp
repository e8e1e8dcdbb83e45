/*
 * Recolours a connected region in place, using a stack of seed points instead of recursion, so a
 * large region cannot exhaust the call stack. floodFill checks its arguments and hands over to
 * ScanlineFill, whose run() pops seeds until none are left and adds up the pixels each one filled.
 * Black outlines and the mask of finished pixels are what stop it.
 */
#include "greetings/colouring/floodfill.h"

#include <vector>

namespace tavolin {

bool isOutline(QRgb pixel) {
    // The mask drops the alpha byte, so black counts as outline at any alpha, while RGB(1, 0, 0)
    // does not.
    return (pixel & 0x00ffffffu) == 0;
}

namespace {

// A scanline fill: each popped seed grows into the widest run of its row,
// then seeds every run of the rows above and below that touches it. The
// `done` mask lets the fill pass over pixels that already have the colour.
class ScanlineFill {
  public:
    // The colour is made opaque here. The width is widened to size_t before the multiplication, so
    // the mask size is not computed in int.
    ScanlineFill(QImage& image, QRgb colour)
        : image_(image),
          width_(image.width()),
          height_(image.height()),
          colour_(colour | 0xff000000u),
          done_(static_cast<size_t>(width_) * height_, 0) {}

    int run(QPoint start) {
        seeds_.push_back(start);
        int filled = 0;
        while (!seeds_.empty()) {
            const QPoint seed = seeds_.back();
            seeds_.pop_back();
            filled += fillRun(seed.x(), seed.y());
        }
        return filled;
    }

  private:
    bool open(const QRgb* line, int x, int y) const {
        return !done_[index(x, y)] && !isOutline(line[x]);
    }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int fillRun(int x, int y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        // A seed may have been filled through another one since it was pushed; returning 0 keeps
        // the count at one per pixel.
        if (!open(line, x, y)) return 0;
        int left = x;
        while (left > 0 && open(line, left - 1, y))
            --left;
        int right = x;
        while (right + 1 < width_ && open(line, right + 1, y))
            ++right;
        for (int i = left; i <= right; ++i) {
            line[i] = colour_;
            // Without this mark the rows above and below would seed this row again, as a filled
            // pixel is still no outline, and the fill would not end.
            done_[index(i, y)] = 1;
        }
        if (y > 0) seedRow(left, right, y - 1);
        if (y + 1 < height_) seedRow(left, right, y + 1);
        return right - left + 1;
    }

    void seedRow(int left, int right, int y) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            const bool fillable = open(line, x, y);
            // Only the first pixel of a run is pushed, since fillRun widens it both ways. For
            // columns 2 to 7 with an outline at 4, the seeds are 2 and 5.
            if (fillable && !inRun) seeds_.push_back(QPoint(x, y));
            inRun = fillable;
        }
    }

    QImage& image_;
    int width_;
    int height_;
    QRgb colour_;
    std::vector<unsigned char> done_;
    std::vector<QPoint> seeds_;
};

}  // namespace

int floodFill(QImage& image, QPoint start, QRgb colour) {
    if (!image.rect().contains(start)) return 0;
    // The fill treats each scan line as an array of 32-bit QRgb values, which would misread
    // formats with another pixel size.
    if (image.format() != QImage::Format_RGB32) return 0;
    return ScanlineFill(image, colour).run(start);
}

}  // namespace tavolin
