#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tavolin {
class Picture;
}

namespace tavolin::greetings {

// The section's look for a picture that cannot be read: a pale card with a
// crossed frame and "Зураг олдоогүй" in the middle, of the given size.
QPixmap missingPictureLook(QSize size);

// Shows the picture scaled to fit `box` keeping its proportions (centred in
// the control), or the missing-picture look when it cannot be read. The
// control reports the asked file either way. False when it was missing.
bool showFittedPicture(Picture* picture, const QString& coursePath, QSize box);

}  // namespace tavolin::greetings
