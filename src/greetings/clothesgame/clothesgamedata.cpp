/*
 * Supplies the clothes game's fixed data as three parallel tables, one row per stage and one entry
 * per label, plus the wording of a question. Label n of a stage is entry n - 1 in the words, the
 * label corners and the part places alike, so a word added or moved in one table must be added or
 * moved in the others. For example, label 9 of stage 2 is "Түшэлгэ", its label stands at (478,
 * 390) and its part is drawn at (385, 445).
 */
#include "greetings/clothesgame/clothesgamedata.h"

namespace tavolin::clothesgame {

// A word's position in its row is its label number, and the screen builds sound and picture file
// names from that number, so reordering a row also means renaming files. A word may occur twice in
// one stage: "Заха" is both label 5 and label 14 of stage 3, each with its own place and part.
QVector<QStringList> words() {
    return {
        {QStringLiteral("Һарабшатай\r      малгай"), QStringLiteral("Һарабша"),
         QStringLiteral("Заха"), QStringLiteral("Суба"), QStringLiteral("Хамсы"),
         QStringLiteral("Хармаан"), QStringLiteral("Шагта"), QStringLiteral("Үмдэн"),
         QStringLiteral("Гутал")},
        {QStringLiteral("Үбэлэй малгай"), QStringLiteral("Һарабша"), QStringLiteral("Шэгэбшэ"),
         QStringLiteral("Заха"), QStringLiteral("Үбэлэй дэгэл"),
         QStringLiteral("Хүзүүнэй\r боолто"), QStringLiteral("Ооһор"), QStringLiteral("Бээлэй"),
         QStringLiteral("Түшэлгэ"), QStringLiteral("Үмдэн"), QStringLiteral("Шарга"),
         QStringLiteral("Ула"), QStringLiteral("Годон гутал"), QStringLiteral("Үргэн"),
         QStringLiteral("Хабтагай"), QStringLiteral("Хамсы")},
        {QStringLiteral(" Дэнзэ"),
         QStringLiteral("Залаа"),
         QStringLiteral("Малгай"),
         QStringLiteral("Һиихэ"),
         QStringLiteral("Заха"),
         QStringLiteral("Мүнгэн гуу"),
         QStringLiteral("Туруу"),
         QStringLiteral("Хормой"),
         QStringLiteral("Эрмэгтэй\r\n    гутал"),
         QStringLiteral("Энгэр"),
         QStringLiteral("Хамсы"),
         QStringLiteral("Тобшо"),
         QStringLiteral("Тэрлиг"),
         QStringLiteral("Заха"),
         QStringLiteral("Самса"),
         QStringLiteral("Бүһэ"),
         QStringLiteral("Хармаан"),
         QStringLiteral("Үмдэн"),
         QStringLiteral("Шагта"),
         QStringLiteral("Гутал")},
    };
}

// The rows hold 9, 16 and 20 points, one for each word of the same row in words().
QVector<QVector<QPoint>> places() {
    return {
        {{400, 122},
         {128, 171},
         {480, 237},
         {480, 301},
         {130, 322},
         {130, 400},
         {460, 348},
         {470, 432},
         {470, 475}},
        {{397, 115},
         {118, 120},
         {450, 180},
         {108, 232},
         {416, 266},
         {109, 303},
         {488, 350},
         {109, 362},
         {478, 390},
         {114, 403},
         {495, 431},
         {518, 489},
         {112, 462},
         {503, 538},
         {112, 531},
         {490, 304}},
        {{320, 115}, {500, 124}, {530, 160}, {550, 215}, {550, 260}, {520, 303}, {550, 342},
         {540, 435}, {530, 508}, {300, 267}, {295, 308}, {290, 395}, {290, 420}, {60, 227},
         {60, 264},  {55, 342},  {55, 394},  {60, 477},  {60, 308},  {290, 477}},
    };
}

// The lit and the plain picture of a part are both drawn from this one corner, so the second
// covers the first. Two parts may share a corner, as 10 and 12 of stage 3 do at (405, 290).
QVector<QVector<QPoint>> partPlaces() {
    return {
        {{280, 160},
         {290, 185},
         {307, 261},
         {265, 265},
         {265, 300},
         {295, 385},
         {275, 295},
         {300, 445},
         {300, 515}},
        {{230, 140},
         {250, 140},
         {230, 150},
         {260, 255},
         {220, 255},
         {245, 270},
         {360, 405},
         {225, 395},
         {385, 445},
         {270, 425},
         {365, 445},
         {380, 500},
         {275, 460},
         {365, 505},
         {365, 470},
         {220, 290}},
        {{435, 150}, {430, 150}, {410, 150}, {365, 240}, {420, 275}, {430, 320}, {330, 350},
         {390, 360}, {410, 500}, {405, 290}, {150, 300}, {405, 290}, {330, 275}, {195, 285},
         {150, 285}, {195, 375}, {190, 385}, {185, 375}, {220, 300}, {190, 510}},
    };
}

// The stage counts from 1 here, while the rows of the tables count from 0. The case numbers are
// labels of the second row of words(): 7 is "Ооһор", asked as "Шаргын ооһор". They have to follow
// any reordering of that row.
QString shownQuestion(int stage, int number, const QString& word) {
    if (stage != 2) return word;
    switch (number) {
        case 9:
            return QStringLiteral("Шаргын түшэлгэ");
        case 7:
            return QStringLiteral("Шаргын ооһор");
        case 12:
            return QStringLiteral("Шаргын ула");
        case 14:
            return QStringLiteral("Шаргын үргэн");
        case 15:
            return QStringLiteral("Шаргын хабтагай");
        default:
            return word;
    }
}

}  // namespace tavolin::clothesgame
