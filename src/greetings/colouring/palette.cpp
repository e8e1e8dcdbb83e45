/*
 * Holds the colouring game's fixed tables: paint colours paired with their names, and the names of
 * the seasons. Colours and names are matched purely by position in two parallel lists, joined once
 * on the first call and then shared by reference.
 */
#include "greetings/colouring/palette.h"

#include <QStringList>

namespace tavolin {
namespace {

// The order must follow the rgb table in colouringPalette(). The joining loop counts these names,
// so adding one here without a colour there would read past the end of that array.
QStringList colourNames() {
    return {QStringLiteral("Сагаан"),        QStringLiteral("Шара"),
            QStringLiteral("Тунгалаг шара"), QStringLiteral("Шара зоһо"),
            QStringLiteral("Улабар шара"),   QStringLiteral("Улаан"),
            QStringLiteral("Улаа ягаан"),    QStringLiteral("Хүрин"),
            QStringLiteral("Хүри улаан"),    QStringLiteral("Ягаан"),
            QStringLiteral("Сайбар ногоон"), QStringLiteral("Ногоон"),
            QStringLiteral("Маргадай үнгэ"), QStringLiteral("Сэнхир"),
            QStringLiteral("Номин"),         QStringLiteral("Хүхэ"),
            QStringLiteral("Боро"),          QStringLiteral("Хара")};
}

}  // namespace

const QVector<PaletteColour>& colouringPalette() {
    // The lambda runs once, when the function is first called; the returned reference stays valid
    // because the vector is static.
    static const QVector<PaletteColour> palette = [] {
        static const QRgb rgb[] = {qRgb(255, 255, 255), qRgb(255, 255, 0),   qRgb(255, 205, 0),
                                   qRgb(205, 159, 61),  qRgb(255, 115, 0),   qRgb(255, 0, 0),
                                   qRgb(255, 0, 71),    qRgb(153, 51, 0),    qRgb(153, 0, 51),
                                   qRgb(255, 102, 255), qRgb(63, 255, 48),   qRgb(0, 153, 0),
                                   qRgb(2, 139, 93),    qRgb(0, 255, 255),   qRgb(51, 153, 255),
                                   qRgb(0, 0, 255),     qRgb(153, 153, 153), qRgb(1, 0, 0)};
        const QStringList names = colourNames();
        QVector<PaletteColour> colours;
        // Colour number n ends up at index n - 1, so black, number 18, is at index 17.
        for (int i = 0; i < names.size(); ++i)
            colours.append({rgb[i], names[i]});
        return colours;
    }();
    return palette;
}

QString seasonName(int season) {
    static const QStringList names = {QStringLiteral("Хабар"), QStringLiteral("Зун"),
                                      QStringLiteral("Намар"), QStringLiteral("Үбэл")};
    // Seasons count from 1: season 1 gives the first name, while 0 or 5 gives an empty string
    // instead of an index out of range.
    return season >= 1 && season <= 4 ? names[season - 1] : QString();
}

}  // namespace tavolin
