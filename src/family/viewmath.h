#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavolin::family {

// The arithmetic of the finished tree's view: scaling the edit area's tree
// into the 538 x 600 view, zooming, and the places of names and term lines.

// x rounded to the nearest integer, halves to the even neighbour.
int nearest(double x);

struct ViewScale {
    double scaleY = 1.0;
    double scaleX = 1.0;
};

// From the pictures' places in the edit area's scrolled space.
ViewScale viewScale(const std::vector<QRect>& pictures);
// A picture's place in view units, and back to the edit area.
QRect toViewUnits(const QRect& picture, const ViewScale& scale);
QRect toEditUnits(const QRect& geometry, const ViewScale& scale);
// Font sizes once scaled: names by the larger factor, term lines by scaleY.
int scaledNameFont(int size, const ViewScale& scale);
int scaledTermFont(int size, const ViewScale& scale);

// The zoom box's entries, in order, and the zoom each gives.
QStringList zoomChoices();
double zoomAfterChoice(int index, double zoom, int firstPictureHeight);
double zoomIn(double zoom);
double zoomOut(double zoom);

// The mouse wheel's zoom: one step (zoomIn turning down, zoomOut turning up)
// per notch, 120 units of vertical turning, however finely a wheel or a
// touchpad reports them; turning back starts the count anew. Sideways
// movement zooms nothing (it scrolls).
class WheelZoom {
  public:
    double turned(double zoom, int verticalDelta);

  private:
    int pending_ = 0;
};

// Where a person stands at zoom z: picture, name label top-left, term lines.
struct PersonPlace {
    QRect picture;
    QPoint name;
    int fontSize = 0;  // of the name and the term lines
    std::array<int, 3> termTops{};
};
PersonPlace placeAtZoom(const QRect& geometry, double zoom, int nameFontSize);

// A term cut into the (at most three) lines shown under a person.
QStringList termLines(const QString& term);

}  // namespace tavolin::family
