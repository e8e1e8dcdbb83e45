/*
 * Builds a font sized in pixels, not points, from family names listed in order of preference.
 */
#include "platform/fonts.h"

#include <QStringList>

namespace tavolin {

QFont courseFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace tavolin
