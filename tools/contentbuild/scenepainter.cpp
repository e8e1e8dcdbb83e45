// The start screen's landscape: sky, sun, clouds, snowy mountains, the green
// steppe with a river and a yurt, flowers, and a banner with the greeting.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <array>

#include "drawkit.h"
#include "picturepainter.h"

namespace tavolin::contentbuild {

namespace {

// The scene is composed for 800 x 600 and scaled to the declared size.
constexpr double kWidth = 800;
// The helpers below use these units whatever size the picture has; paintScene sets the scale once.
constexpr double kHeight = 600;

// The gradient ends at y 400 and its last colour carries on below. The fill covers the whole
// canvas, which matters because a new QImage starts with undefined pixels.
void paintSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(0x4f, 0xa8, 0xe8));
    sky.setColorAt(0.55, QColor(0xa8, 0xdb, 0xfa));
    sky.setColorAt(0.85, QColor(0xfd, 0xf1, 0xd0));
    sky.setColorAt(1, QColor(0xff, 0xe6, 0xb8));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), sky);
}

// The halo fades to fully transparent at its radius of 150, so it leaves no visible edge against
// the sky.
void paintSun(QPainter& p, QPointF centre) {
    QRadialGradient halo(centre, 150);
    halo.setColorAt(0, QColor(255, 245, 190, 200));
    halo.setColorAt(0.35, QColor(255, 236, 160, 90));
    halo.setColorAt(1, QColor(255, 236, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 150, 150);
    // The gradient's centre lies 12 up and left of the disc's, which puts the bright spot there.
    // The lower right rim is about 61 from it (17 + 44), so the darkest colour, at 60, is reached
    // only on that side.
    QRadialGradient disc(centre - QPointF(12, 12), 60);
    disc.setColorAt(0, QColor(0xff, 0xfb, 0xe0));
    disc.setColorAt(0.6, QColor(0xff, 0xd5, 0x4f));
    disc.setColorAt(1, QColor(0xff, 0xb3, 0x00));
    p.setBrush(disc);
    p.drawEllipse(centre, 44, 44);
}

// Each puff is an x offset, a y offset and a radius, all multiplied by the scale, and the rounded
// bar added after them gives the cloud a flat underside. At scale 0.9 and x 70, the bar runs from
// 43 to about 156.
void paintCloud(QPainter& p, QPointF at, double scale) {
    QPainterPath cloud;
    const std::array<std::array<double, 3>, 5> puffs{
        {{0, 0, 26}, {30, -14, 32}, {64, -4, 26}, {88, 8, 18}, {-24, 10, 18}}};
    for (const auto& puff : puffs) {
        cloud.addEllipse(at + QPointF(puff[0], puff[1]) * scale, puff[2] * scale, puff[2] * scale);
    }
    cloud.addRoundedRect(QRectF(at + QPointF(-30, 4) * scale, QSizeF(126, 26) * scale), 13 * scale,
                         13 * scale);
    cloud.setFillRule(Qt::WindingFill);  // overlapping puffs merge instead of cancelling
    // Reduces the puffs and the bar to one outline without inner edges before it is used for both
    // the shadow and the fill.
    cloud = cloud.simplified();
    draw::softShadow(p, cloud, QPointF(3, 6), 6, QColor(60, 110, 170, 60));
    QLinearGradient fill(at - QPointF(0, 40 * scale), at + QPointF(0, 30 * scale));
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(0xe3, 0xef, 0xfa));
    p.fillPath(cloud, fill);
}

// A ridge of straight slopes between alternating valleys and peaks.
QPainterPath ridge(const QList<QPointF>& points, double base) {
    // The outline starts at x -10 and returns to the base at 810, so its slanting outer sides stay
    // outside the visible 0 to 800.
    QPainterPath path(QPointF(-10, base));
    for (const QPointF& pt : points)
        path.lineTo(pt);
    path.lineTo(kWidth + 10, base);
    path.closeSubpath();
    return path;
}

void paintSnowCaps(QPainter& p, const QList<QPointF>& pts) {
    // The first and last points are skipped because a peak is judged by both neighbours.
    for (qsizetype i = 1; i + 1 < pts.size(); ++i) {
        const QPointF peak = pts[i];
        // y grows downwards, so a point lower than either neighbour is no peak. In the far ridge
        // (70, 222) lies above 280 and 268 and gets a cap, while the valley (150, 268) is passed
        // over.
        if (peak.y() > pts[i - 1].y() || peak.y() > pts[i + 1].y()) continue;
        const QPointF left = pts[i - 1] - peak;
        const QPointF right = pts[i + 1] - peak;
        QPainterPath cap(peak);
        // The points at 0.30 lie on the slopes themselves, so the cap's upper edges follow the
        // ridge. For the peak (70, 222) with (150, 268) to its right, that is (94, 235.8). The
        // points between them are moved off the slopes to make the lower edge ragged.
        cap.lineTo(peak + right * 0.30);
        cap.lineTo(peak + right * 0.16 + QPointF(-4, 6));
        cap.lineTo(peak + QPointF(2, 20));
        cap.lineTo(peak + left * 0.18 + QPointF(4, 8));
        cap.lineTo(peak + left * 0.30);
        cap.closeSubpath();
        QLinearGradient snow(peak, peak + QPointF(0, 40));
        snow.setColorAt(0, Qt::white);
        snow.setColorAt(1, QColor(0xdd, 0xe8, 0xf6));
        p.fillPath(cap, snow);
    }
}

void paintMountains(QPainter& p) {
    const QList<QPointF> far{{0, 280},   {70, 222},  {150, 268}, {250, 196}, {340, 262}, {420, 232},
                             {500, 276}, {590, 186}, {690, 258}, {760, 226}, {810, 262}};
    QPainterPath farPath = ridge(far, 400);
    QLinearGradient farFill(0, 190, 0, 400);
    farFill.setColorAt(0, QColor(0x7e, 0x8f, 0xc9));
    farFill.setColorAt(1, QColor(0xc4, 0xcf, 0xee));
    p.fillPath(farPath, farFill);
    // the shaded sides: each slope facing right is a little darker
    for (qsizetype i = 1; i + 1 < far.size(); ++i) {
        // The same peak test as in paintSnowCaps; both must agree for shade and snow to meet at
        // the same summits.
        if (far[i].y() > far[i - 1].y() || far[i].y() > far[i + 1].y()) continue;
        QPainterPath side(far[i]);
        side.lineTo(far[i + 1]);
        side.lineTo(far[i + 1].x(), 400);
        side.lineTo(far[i].x() + 15, 400);
        side.closeSubpath();
        // Mostly transparent, so the ridge's own gradient still shows through the shade.
        p.fillPath(side, QColor(40, 50, 110, 35));
    }
    // Snow follows the shading, or the right half of each cap would be darkened too.
    paintSnowCaps(p, far);
    const QList<QPointF> near{{0, 330},   {110, 300}, {200, 338}, {330, 292}, {460, 340},
                              {560, 306}, {680, 344}, {780, 312}, {810, 330}};
    QLinearGradient nearFill(0, 290, 0, 420);
    nearFill.setColorAt(0, QColor(0x5b, 0x8f, 0xa8));
    nearFill.setColorAt(1, QColor(0x9c, 0xc6, 0xb8));
    // The nearer ridge is painted over the feet of the far one and gets neither shade nor snow.
    p.fillPath(ridge(near, 420), nearFill);
}

void paintHills(QPainter& p) {
    // The curve's control points have y from 350 to 400, so the hill's edge can't sink below 400.
    // That hides the flat bases of the two ridges at 400 and 420; keep it so when reshaping the
    // hill.
    QPainterPath back(QPointF(-10, 390));
    back.cubicTo(180, 350, 360, 400, 520, 372);
    back.cubicTo(640, 352, 740, 380, 810, 366);
    back.lineTo(810, 600);
    back.lineTo(-10, 600);
    back.closeSubpath();
    QLinearGradient backFill(0, 350, 0, 460);
    backFill.setColorAt(0, QColor(0xae, 0xd5, 0x81));
    backFill.setColorAt(1, QColor(0x7c, 0xb3, 0x42));
    p.fillPath(back, backFill);

    // The front hill overlaps the back one. Its edge stays between 420 and 470, which is why
    // flowers can start at 470 and still stand on grass.
    QPainterPath front(QPointF(-10, 440));
    front.cubicTo(200, 420, 420, 470, 600, 438);
    front.cubicTo(700, 420, 760, 432, 810, 428);
    front.lineTo(810, 610);
    front.lineTo(-10, 610);
    front.closeSubpath();
    QLinearGradient frontFill(0, 420, 0, 600);
    frontFill.setColorAt(0, QColor(0x9c, 0xcc, 0x65));
    frontFill.setColorAt(1, QColor(0x55, 0x8b, 0x2f));
    p.fillPath(front, frontFill);
}

void paintRiver(QPainter& p) {
    // The path goes down the left bank, across below the picture and up the right bank. The river
    // is 10 wide at y 380 and 130 wide at y 610, which makes it recede towards the hills.
    QPainterPath river(QPointF(468, 380));
    river.cubicTo(440, 420, 560, 450, 500, 500);
    river.cubicTo(460, 540, 520, 580, 470, 610);
    river.lineTo(600, 610);
    river.cubicTo(640, 570, 540, 540, 560, 500);
    river.cubicTo(600, 450, 470, 420, 478, 380);
    river.closeSubpath();
    QLinearGradient water(0, 380, 0, 600);
    water.setColorAt(0, QColor(0xb3, 0xe5, 0xfc));
    water.setColorAt(1, QColor(0x29, 0x8c, 0xd8));
    p.fillPath(river, water);
    // Pen and brush stay set after a helper returns, so the helpers that stroke or draw shapes
    // choose their own first.
    p.setPen(QPen(QColor(255, 255, 255, 150), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(520, 490), QPointF(540, 486));
    p.drawLine(QPointF(505, 545), QPointF(530, 540));
    p.drawLine(QPointF(530, 585), QPointF(560, 580));
}

void paintYurtWall(QPainter& p, const QRectF& wall) {
    QLinearGradient felt(wall.topLeft(), wall.topRight());
    felt.setColorAt(0, QColor(0xff, 0xfb, 0xf0));
    felt.setColorAt(0.7, QColor(0xf3, 0xe9, 0xd2));
    felt.setColorAt(1, QColor(0xd9, 0xc9, 0xa7));
    p.fillRect(wall, felt);
    p.save();
    p.setClipRect(wall);
    p.setPen(QPen(QColor(0xb0, 0x8d, 0x5a, 70), 1.2));
    // Each diagonal runs as far sideways as the wall is high, so the loop starts one wall height
    // left of the wall to cover its left part too. The clip cuts off what sticks out, and save and
    // restore keep it from affecting later drawing.
    for (double x = wall.left() - wall.height(); x < wall.right(); x += 12) {
        p.drawLine(QPointF(x, wall.bottom()), QPointF(x + wall.height(), wall.top()));
        p.drawLine(QPointF(x, wall.top()), QPointF(x + wall.height(), wall.bottom()));
    }
    p.restore();
    // the ornamented band under the roof
    const QRectF band(wall.left(), wall.top(), wall.width(), 9);
    p.fillRect(band, QColor(0x1e, 0x63, 0xb5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    // Rhombs 7 wide at steps of 12 leave gaps of 5. On a wall 160 wide they sit at 6, 18 and so on
    // up to 150, so the last one ends inside the band.
    for (double x = band.left() + 6; x < band.right(); x += 12) {
        QPainterPath rhomb(QPointF(x, band.top() + 1.5));
        rhomb.lineTo(x + 3.5, band.center().y());
        rhomb.lineTo(x, band.bottom() - 1.5);
        rhomb.lineTo(x - 3.5, band.center().y());
        rhomb.closeSubpath();
        p.drawPath(rhomb);
    }
}

void paintYurtRoof(QPainter& p, double cx, double eave, double half) {
    // The roof sticks out 8 on each side and reaches 2 below the wall's top, so no gap shows
    // between them; this is why the roof is painted after the wall.
    QPainterPath roof(QPointF(cx - half - 8, eave + 2));
    roof.quadTo(cx - half * 0.5, eave - 40, cx - 14, eave - 66);
    roof.lineTo(cx + 14, eave - 66);
    roof.quadTo(cx + half * 0.5, eave - 40, cx + half + 8, eave + 2);
    roof.closeSubpath();
    QLinearGradient felt(cx - half, 0, cx + half, 0);
    felt.setColorAt(0, QColor(0xff, 0xfd, 0xf6));
    felt.setColorAt(0.6, QColor(0xef, 0xe3, 0xc8));
    felt.setColorAt(1, QColor(0xcf, 0xbb, 0x94));
    p.fillPath(roof, felt);
    p.setPen(QPen(QColor(0xa1, 0x4a, 0x2e), 2));
    // Five ribs fan out from 5 apart at the top to 0.48 of the half width at the eave. With a half
    // width of 80 the outer ones end 76.8 from the middle, just inside the wall.
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(QPointF(cx + i * 5, eave - 64), QPointF(cx + i * (half * 0.48), eave + 1));
    }
    p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 3));
    QPainterPath rim;
    rim.moveTo(cx - half - 6, eave);
    // The control point lies 6 lower than the ends, so the rim sags by 3 in the middle.
    rim.quadTo(cx, eave + 6, cx + half + 6, eave);
    // Without this, drawPath would also fill the curve, using the yellow brush left by the wall's
    // rhombs.
    p.setBrush(Qt::NoBrush);
    p.drawPath(rim);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6d, 0x4c, 0x41));
    // Painted last, because it covers the flat top of the roof and the upper ends of the ribs.
    p.drawEllipse(QPointF(cx, eave - 66), 15, 4);
}

void paintYurtDoor(QPainter& p, const QRectF& door) {
    p.setPen(Qt::NoPen);
    // The frame is the part of this larger rectangle that the door leaves free: 3 at the left,
    // right and top. It adds nothing at the bottom, so the door stands on the ground.
    p.fillRect(door.adjusted(-3, -3, 3, 0), QColor(0xff, 0xc1, 0x07));
    QLinearGradient wood(door.topLeft(), door.bottomLeft());
    wood.setColorAt(0, QColor(0xef, 0x53, 0x50));
    wood.setColorAt(1, QColor(0xb7, 0x1c, 0x1c));
    p.fillRect(door, wood);
    p.setPen(QPen(QColor(0xff, 0xd5, 0x4f), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(door.adjusted(4, 4, -4, -4));
    p.drawEllipse(door.center(), 4, 4);
}

// The given point is the middle of the yurt's foot, and everything is measured up from it. With
// the ground at 478, the wall starts at 416 and the roof's opening is centred at 350. The shadow
// comes first so that the wall covers its middle.
void paintYurt(QPainter& p, double cx, double ground) {
    QPainterPath shadow;
    shadow.addEllipse(QPointF(cx + 10, ground), 110, 12);
    draw::softShadow(p, shadow, QPointF(0, 0), 8, QColor(30, 60, 20, 90));
    const double half = 80;
    const QRectF wall(cx - half, ground - 62, 2 * half, 62);
    paintYurtWall(p, wall);
    paintYurtRoof(p, cx, wall.top(), half);
    paintYurtDoor(p, QRectF(cx - 16, ground - 44, 32, 44));
    // a thin wisp of smoke from the roof ring
    QPainterPath smoke(QPointF(cx, wall.top() - 70));
    // Starts at the upper edge of the roof opening (66 + 4 above the eave) and rises another 70.
    smoke.cubicTo(cx - 12, wall.top() - 95, cx + 18, wall.top() - 110, cx + 4, wall.top() - 140);
    p.setPen(QPen(QColor(255, 255, 255, 140), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoke);
}

void paintFlowers(QPainter& p, quint32 seed) {
    // Equal seeds give the same meadow, so the picture doesn't change between calls with the same
    // path.
    QRandomGenerator random(seed);
    const std::array<QColor, 5> petals{QColor(0xf0, 0x62, 0x92), QColor(0xff, 0xee, 0x58),
                                       QColor(0xff, 0xff, 0xff), QColor(0xba, 0x68, 0xc8),
                                       QColor(0xff, 0x8a, 0x65)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 110; ++i) {
        const QPointF at(random.bounded(800), 470 + random.bounded(130));
        // Leaves 9 free to the left of the tray and 8 above it. A skipped flower draws no colour
        // from the generator, so changing this test or the next also changes the flowers that come
        // later.
        if (at.x() > 680 && at.y() > 545) continue;  // keep the button corner calm
        if (at.x() > 455 && at.x() < 610) continue;  // nor in the river
        // Flowers grow towards the viewer: the radius is 2 at y 470 and about 5.2 at y 599.
        const double r = 2.0 + (at.y() - 470) / 40.0;
        p.setBrush(petals[random.bounded(static_cast<int>(petals.size()))]);
        for (int k = 0; k < 5; ++k) {
            const double angle = k * 2 * M_PI / 5;
            // Petal centres are about 1.18 r apart and each petal is 1.5 r wide, so neighbours
            // overlap and form a closed ring.
            p.drawEllipse(at + QPointF(std::cos(angle), std::sin(angle)) * r, r * 0.75, r * 0.75);
        }
        p.setBrush(QColor(0xff, 0xb3, 0x00));
        p.drawEllipse(at, r * 0.5, r * 0.5);
    }
}

void paintBanner(QPainter& p, const PictureDesc& desc) {
    // An icon alone doesn't bring up the banner; it needs a title or a caption.
    if (desc.title.isEmpty() && desc.caption.isEmpty()) return;
    const QRectF box(150, 26, 500, 128);
    QPainterPath panel;
    panel.addRoundedRect(box, 26, 26);
    draw::softShadow(p, panel, QPointF(3, 6), 8, QColor(20, 60, 110, 90));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255, 235));
    fill.setColorAt(1, QColor(0xff, 0xf8, 0xe1, 225));
    p.fillPath(panel, fill);
    p.setPen(QPen(desc.colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
    draw::TextStyle title;
    title.colour = desc.colour.darker(170);
    title.outline = Qt::white;
    title.outlineWidth = 4;
    title.shadow = QColor(0, 0, 0, 50);
    // A text size of 0 means 40 here, which makes the caption 32.
    title.pixelSize = desc.textSize > 0 ? desc.textSize : 40;
    draw::drawText(p, desc.title, QRectF(box.left() + 10, box.top() + 10, box.width() - 20, 60),
                   title);
    // Copied once the title's style is complete, so the caption takes over its outline and shadow
    // and differs in colour and size alone.
    draw::TextStyle caption = title;
    caption.colour = desc.accent;
    caption.pixelSize = title.pixelSize * 4 / 5;
    draw::drawText(p, desc.caption, QRectF(box.left() + 10, box.top() + 68, box.width() - 20, 50),
                   caption);
    if (!desc.icon.isEmpty()) {
        // The two icons mirror each other around the middle of the scene, x 124 to 188 and 612 to
        // 676, each sticking out 26 past the banner's side.
        draw::drawIcon(p, desc.icon, QRectF(box.left() - 26, box.top() - 18, 64, 64), desc.colour);
        draw::drawIcon(p, desc.icon, QRectF(box.right() - 38, box.top() - 18, 64, 64), desc.colour);
    }
}

// The tray at the bottom right on which the small buttons of the screen sit.
void paintTray(QPainter& p) {
    // Given in scene units, so the tray moves with the scale: at 400 x 300 its left edge is at
    // 344.5. Buttons placed over it have to follow.
    const QRectF box(689, 553, 106, 45);
    QPainterPath tray;
    tray.addRoundedRect(box, 12, 12);
    draw::softShadow(p, tray, QPointF(2, 3), 4, QColor(20, 50, 10, 110));
    QLinearGradient wood(box.topLeft(), box.bottomLeft());
    wood.setColorAt(0, QColor(0xff, 0xf3, 0xd6));
    wood.setColorAt(1, QColor(0xf1, 0xd9, 0xa6));
    p.fillPath(tray, wood);
    p.setPen(QPen(QColor(0xa1, 0x6a, 0x2e), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tray);
}

}  // namespace

QImage paintScene(const PictureDesc& desc) {
    QImage image(desc.size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Width and height are scaled separately: 400 x 300 halves both, while 1024 x 600 stretches
    // the scene sideways by 1.28.
    p.scale(desc.size.width() / kWidth, desc.size.height() / kHeight);
    // From here on things are painted from back to front, so the order of the calls decides what
    // covers what.
    paintSky(p);
    paintSun(p, QPointF(712, 96));
    paintCloud(p, QPointF(70, 200), 0.9);
    paintCloud(p, QPointF(560, 210), 0.7);
    paintCloud(p, QPointF(330, 190), 0.55);
    paintMountains(p);
    paintHills(p);
    paintRiver(p);
    // a neighbour's yurt far off on the slope
    p.save();
    // Moves the origin to the yurt's foot before shrinking, so the yurt can be drawn at 0, 0 and
    // its foot stays at (372, 396). Its wall comes out about 67 wide instead of 160.
    p.translate(372, 396);
    p.scale(0.42, 0.42);
    paintYurt(p, 0, 0);
    p.restore();
    paintYurt(p, 220, 478);
    // Flowers come after the yurts, so those in front can overlap the near one's foot. The seed
    // depends on the path alone, so the size has no influence on the arrangement.
    paintFlowers(p, qHash(desc.path));
    paintTray(p);
    // The banner comes last, so its text stays clear of clouds and mountains.
    paintBanner(p, desc);
    return image;
}

}  // namespace tavolin::contentbuild
