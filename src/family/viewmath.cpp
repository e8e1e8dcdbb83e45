/*
 * Converts a family tree's rectangles between edit units and view units, and places people at a
 * zoom. viewScale derives the two factors that the unit and font conversions then divide or
 * multiply by. The zoom functions yield the next zoom, which placeAtZoom turns into one person's
 * picture, name and term positions. Rounding goes through nearest, and the only state kept between
 * calls is the wheel's unspent turning.
 */
#include "family/viewmath.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace tavolin::family {
namespace {

constexpr int kViewHeight = 600;
constexpr int kViewWidth = 538;
constexpr int kFirstPictureHeightLimit = 1073741823;
// Shrinking stops at this bound, though the last step may pass it: 0.2 halves to 0.1 and then
// stays. Since only zooms above 0.11 shrink, zoomOut leaves more than 0.01 and cannot reach zero.
constexpr double kSmallestZoom = 0.11;

}  // namespace

int nearest(double x) {
    const double rounded = std::nearbyint(x);  // the default mode: to nearest, halves to even
    // The bounds are tested before the cast because converting a double outside int's range is
    // undefined.
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

ViewScale viewScale(const std::vector<QRect>& pictures) {
    double bottom = 0;
    double right = 0;
    for (const QRect& picture : pictures) {
        bottom = std::max(bottom, picture.top() + 136.0);
        right = std::max(right, picture.left() + 100.0);
    }
    ViewScale scale;
    // A tree too tall for the view gets its bottom moved to 570: a picture at top 1004 gives
    // bottom 1140 and scaleY 2.0. An empty list keeps both factors at 1.0.
    scale.scaleY = bottom > kViewHeight ? bottom / 570.0 : 1.0;
    scale.scaleX = right > kViewWidth ? right / 508.0 : 1.0;
    return scale;
}

QRect toViewUnits(const QRect& picture, const ViewScale& scale) {
    // Each value is rounded on its own, so a round trip can shift by a unit: at factor 2.0, left
    // 101 becomes 50 and comes back as 100.
    return QRect(nearest(picture.left() / scale.scaleX), nearest(picture.top() / scale.scaleY),
                 nearest(picture.width() / scale.scaleX), nearest(picture.height() / scale.scaleY));
}

QRect toEditUnits(const QRect& geometry, const ViewScale& scale) {
    return QRect(nearest(geometry.left() * scale.scaleX), nearest(geometry.top() * scale.scaleY),
                 nearest(geometry.width() * scale.scaleX),
                 nearest(geometry.height() * scale.scaleY));
}

int scaledNameFont(int size, const ViewScale& scale) {
    return nearest(size / (scale.scaleY > scale.scaleX ? scale.scaleY : scale.scaleX));
}

int scaledTermFont(int size, const ViewScale& scale) {
    return nearest(size / scale.scaleY);
}

QStringList zoomChoices() {
    return {QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"),
            QStringLiteral("50%"),  QStringLiteral("x2"),   QStringLiteral("/2"),
            QStringLiteral("x4"),   QStringLiteral("x6")};
}

// The case numbers are positions in zoomChoices, so the two must change together. Cases 0 to 3
// ignore the current zoom; the others work from it.
double zoomAfterChoice(int index, double zoom, int firstPictureHeight) {
    const bool mayGrow = firstPictureHeight <= kFirstPictureHeightLimit;
    switch (index) {
        case 0:
            return 2.0;
        case 1:
            return 1.0;
        case 2:
            return 0.75;
        case 3:
            return 0.5;
        case 4:
            return mayGrow ? zoom * 2 : zoom;
        case 5:
            return zoom <= kSmallestZoom ? zoom : zoom / 2;
        case 6:
            return mayGrow ? zoom * 4 : zoom;
        case 7:
            return mayGrow ? zoom * 6 : zoom;
        default:
            return zoom;
    }
}

double zoomIn(double zoom) {
    return zoom + 0.1;
}
double zoomOut(double zoom) {
    return zoom <= kSmallestZoom ? zoom : zoom - 0.1;
}

double WheelZoom::turned(double zoom, int verticalDelta) {
    constexpr int kNotch = 120;
    if ((pending_ < 0 && verticalDelta > 0) || (pending_ > 0 && verticalDelta < 0)) pending_ = 0;
    // A turn of -300 takes two zoomIn steps and leaves -60 waiting; another -60 completes a third
    // step.
    pending_ += verticalDelta;
    for (; pending_ <= -kNotch; pending_ += kNotch)
        zoom = zoomIn(zoom);
    for (; pending_ >= kNotch; pending_ -= kNotch)
        zoom = zoomOut(zoom);
    return zoom;
}

PersonPlace placeAtZoom(const QRect& geometry, double zoom, int nameFontSize) {
    PersonPlace place;
    // Zoomed far enough in (the zoom has no upper limit), places would run
    // past int: they stop at its end instead, sizes shortened so that a
    // rectangle's start and size add up within it.
    const auto start = [](double at) {
        // Stopping one above the lowest int leaves room for the minus one in QRect's right edge,
        // left + width - 1, when the width is 0.
        return std::max(nearest(at), -std::numeric_limits<int>::max());
    };
    const int left = start(geometry.left() * zoom);
    const int top = start(geometry.top() * zoom);
    const auto fit = [](int from, double size) {
        return std::min(nearest(size),
                        int(std::min<qint64>(std::numeric_limits<int>::max(),
                                             qint64(std::numeric_limits<int>::max()) - from)));
    };
    const int width = fit(left, geometry.width() * zoom);
    const int height = fit(top, geometry.height() * zoom);
    place.picture = QRect(left, top, width, height);
    place.name = QPoint(left, nearest(double(top) + height));
    place.fontSize = nearest(nameFontSize * zoom);
    for (int k = 1; k <= 3; ++k) {
        // Term lines are spaced by the rounded zoom: font 12 at zoom 2 gives 28, 56 and 84 below
        // the name's top. At zoom 0.5 the rounded value would be 0 and the lines would coincide,
        // hence the fixed 8 for small zooms.
        const double below =
            zoom >= 0.75 ? double(k) * nearest(zoom) * (nameFontSize + 2) : 8.0 * k;
        place.termTops[static_cast<std::size_t>(k - 1)] = nearest(place.name.y() + below);
    }
    return place;
}

QStringList termLines(const QString& term) {
    QStringList lines;
    QString rest = term;
    // Each line keeps its trailing blank. A remainder under three characters, or anything after
    // the third line, is not returned; an empty term gives no lines.
    while (rest.size() >= 3 && lines.size() < 3) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            lines << rest.left(blank + 1);
            rest = rest.mid(blank + 1);
        } else {
            lines << rest;
            rest.clear();
        }
    }
    return lines;
}

}  // namespace tavolin::family
