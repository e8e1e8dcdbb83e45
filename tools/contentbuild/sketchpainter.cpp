/*
 * Turns a short text such as "body 0 lit 4" into a picture drawn wholly in code. The text is
 * parsed into a kind and a request, the kind selects a scene, and the scene paints into a fresh
 * image that is handed back by value. Scenes work back to front: each shape is filled and
 * outlined, so a later one hides what lies under it, and the order of the calls is part of the
 * drawing. Body and clothes scenes are coloured and 800 by 600 with a header band; season scenes
 * are 640 by 480 black and white outlines for colouring.
 */
#include "sketchpainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <functional>

#include "drawkit.h"

namespace tavolin::contentbuild {

namespace {

const QColor kSkin(0xf4, 0xc8, 0x9e);
const QColor kSkinShade(0xe3, 0xa8, 0x7c);
const QColor kLine(0x5b, 0x3a, 0x26);
const QColor kHair(0x3a, 0x2a, 0x22);
const QColor kShirt(0x9c, 0xd0, 0xee);
const QColor kShorts(0x3f, 0x6f, 0xb0);
const QColor kLit(0xff, 0x6a, 0x2a);
const QColor kGlow(0xff, 0xe0, 0x5c);

// What a stage drawing is asked for: its number, the word whose part is lit
// (0: none) and the first stage's thumbnail that glows (0: none).
struct Request {
    int stage = 0;
    int lit = 0;
    int glow = 0;
};

// A painter with the course drawings' pen: a soft brown outline.
class Sketch {
  public:
    explicit Sketch(QImage& image) : p(&image) {
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is set once here and the helpers below change just the brush. Code that reaches
        // into p and sets another pen changes the outline of everything drawn after it, so such a
        // change belongs at the end of a scene.
        p.setPen(QPen(kLine, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void shape(const QPainterPath& path, const QColor& fill) {
        p.setBrush(fill);
        p.drawPath(path);
    }
    // rx and ry are radii, so the ellipse is twice as wide and high as the numbers given.
    void ellipse(QPointF centre, double rx, double ry, const QColor& fill) {
        p.setBrush(fill);
        p.drawEllipse(centre, rx, ry);
    }
    void rect(const QRectF& box, double radius, const QColor& fill) {
        p.setBrush(fill);
        p.drawRoundedRect(box, radius, radius);
    }
    // Uses the current pen alone; the brush left by an earlier shape has no effect on it.
    void line(QPointF a, QPointF b) { p.drawLine(a, b); }
    QPainter p;
};

// Joins the points in the order given and closes the outline back to the first one, so the
// starting corner must not be repeated at the end.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A limb: a band of `width` along the points, with round ends.
QPainterPath limb(std::initializer_list<QPointF> points, double width) {
    QPainterPath spine;
    bool first = true;
    for (QPointF point : points) {
        if (first)
            spine.moveTo(point);
        else
            spine.lineTo(point);
        first = false;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker returns the band's outline as a path, which can overlap itself at a bend.
    // Merging the overlaps leaves one outer edge, so the pen draws no stray lines inside the limb.
    return stroker.createStroke(spine).simplified();
}

// The game screens' top band behind the frame's buttons and caption.
void paintHeader(QPainter& p, const QColor& from, const QColor& to) {
    // The gradient runs from corner to corner of the band, so the colour changes downwards as well
    // as from left to right.
    QLinearGradient band(0, 0, 800, 96);
    band.setColorAt(0, from);
    band.setColorAt(1, to);
    p.fillRect(QRect(0, 0, 800, 96), band);
    p.setPen(Qt::NoPen);
    // A row of see-through white diamonds, each 16 wide with a gap of 10. The last one starts at x
    // 790 and is cut off by the right edge, which makes the pattern look endless.
    for (int x = 10; x < 800; x += 26) {
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(
            polygon({QPointF(x, 84), QPointF(x + 8, 76), QPointF(x + 16, 84), QPointF(x + 8, 92)}));
    }
    // A darker strip closes the band at y 100, so a scene has the area from there down to 600 to
    // itself. fillRect takes no notice of the pen and brush set for the diamonds.
    p.fillRect(QRect(0, 96, 800, 4), to.darker(130));
}

// The common start of the body and clothes pictures. Its painter ends with the function, which
// matters because the caller opens its own painter on the image and an image takes only one active
// painter at a time.
QImage whiteStage(const QColor& from, const QColor& to) {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintHeader(p, from, to);
    return image;
}

// ---------------------------------------------------------------- the body

QColor partColour(int part, const Request& r, const QColor& base) {
    return part == r.lit ? kLit : base;
}

// A whole figure of the first stage, from the front (face) or the back.
// `parts` numbers head, neck, body, arms and legs as the stage's words do;
// the back figure's parts are never lit.
void figure(Sketch& s, double cx, bool front, const Request& r, int headThumb, int bodyThumb,
            int legThumb) {
    // The default request has lit 0. Handing it to partColour for the back figure is what keeps
    // that figure unlit.
    const Request none;
    const Request& lit = front ? r : none;
    // Reads the glow from r and not from lit, so the back figure can glow although it is never
    // lit. The tint goes over whatever colour partColour chose, so a part can be lit and glowing
    // at once. Thumbnails count from 1, so glow 0 tints nothing.
    auto glowing = [&](int thumb, const QColor& c) {
        return r.glow == thumb ? draw::mix(c, kGlow, 0.55) : c;
    };
    // legs and feet
    const QColor legs = glowing(legThumb, partColour(5, lit, kSkin));
    s.shape(limb({QPointF(cx - 17, 400), QPointF(cx - 19, 515)}, 26), legs);
    s.shape(limb({QPointF(cx + 17, 400), QPointF(cx + 19, 515)}, 26), legs);
    s.ellipse(QPointF(cx - 24, 522), 15, 8, legs);
    s.ellipse(QPointF(cx + 24, 522), 15, 8, legs);
    // The shorts cover the upper ends of both legs, so they have to follow them. They glow with
    // the legs but are not a numbered part and keep their colour when the legs are lit.
    s.rect(QRectF(cx - 36, 378, 72, 48), 10, glowing(legThumb, kShorts));
    // arms and hands
    const QColor arms = glowing(bodyThumb, partColour(4, lit, kSkin));
    s.shape(limb({QPointF(cx - 38, 292), QPointF(cx - 52, 340), QPointF(cx - 56, 388)}, 20), arms);
    s.shape(limb({QPointF(cx + 38, 292), QPointF(cx + 52, 340), QPointF(cx + 56, 388)}, 20), arms);
    s.ellipse(QPointF(cx - 56, 396), 11, 12, arms);
    s.ellipse(QPointF(cx + 56, 396), 11, 12, arms);
    // the body in a shirt
    s.rect(QRectF(cx - 37, 280, 74, 110), 16, glowing(bodyThumb, partColour(3, lit, kShirt)));
    // neck and head
    s.rect(QRectF(cx - 12, 246, 24, 36), 6, glowing(headThumb, partColour(2, lit, kSkin)));
    // The head follows the neck and hides its top end; the hair comes later still and lies over
    // the head.
    s.ellipse(QPointF(cx, 206), 38, 44, glowing(headThumb, partColour(1, lit, kSkin)));
    const QColor hair = glowing(headThumb, kHair);
    if (front) {
        QPainterPath fringe;
        fringe.moveTo(cx - 38, 204);
        fringe.cubicTo(cx - 42, 150, cx + 42, 150, cx + 38, 204);
        fringe.cubicTo(cx + 20, 176, cx - 10, 186, cx - 38, 204);
        s.shape(fringe, hair);
        s.p.setBrush(kLine);
        s.p.drawEllipse(QPointF(cx - 14, 208), 3.5, 4.5);
        s.p.drawEllipse(QPointF(cx + 14, 208), 3.5, 4.5);
        s.p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 200 and sweeping 140 degrees passes through the lowest point at 270, which
        // gives a smile. The other arcs in these drawings are built the same way.
        s.p.drawArc(QRectF(cx - 12, 216, 24, 18), 200 * 16, 140 * 16);
    } else {
        QPainterPath back;
        back.addEllipse(QPointF(cx, 200), 39, 40);
        s.shape(back, hair);
    }
}

// The front figure has thumbnails 1, 3 and 5 for head, body and legs, and the back figure has 2, 4
// and 6. With glow 3 the front figure's shirt and arms are tinted, and the third rectangle below
// is framed.
void bodyWhole(Sketch& s, const Request& r) {
    figure(s, 217, true, r, 1, 3, 5);
    figure(s, 477, false, r, 2, 4, 6);
    if (r.glow > 0) {
        static const QRect thumbs[] = {{130, 160, 175, 145}, {390, 160, 175, 145},
                                       {145, 285, 165, 140}, {385, 285, 170, 140},
                                       {180, 375, 75, 155},  {435, 375, 85, 155}};
        // Replaces the brown outline pen for good, which is harmless because the frame is the last
        // thing drawn in this scene.
        s.p.setPen(QPen(QColor(0xf5, 0x9e, 0x0b), 4));
        s.p.setBrush(Qt::NoBrush);
        // The rectangle is drawn 3 pixels inside its bounds, so the pen, which is 4 wide and
        // reaches 2 to each side, stays within them.
        s.p.drawRoundedRect(QRectF(thumbs[r.glow - 1]).adjusted(3, 3, -3, -3), 12, 12);
    }
}

// Both lower corners lie on the bottom edge of the image at y 600, and top is the height at the
// middle, x 300. Callers draw the shoulders first so that the neck can overlap them.
void shoulders(Sketch& s, double top) {
    QPainterPath path;
    path.moveTo(90, 600);
    path.cubicTo(95, top + 10, 200, top, 300, top);
    path.cubicTo(400, top, 505, top + 10, 510, 600);
    path.closeSubpath();
    s.shape(path, kShirt);
}

void face(Sketch& s) {
    shoulders(s, 520);
    s.rect(QRectF(255, 440, 90, 100), 20, kSkin);
    s.ellipse(QPointF(176, 330), 18, 34, kSkin);
    s.ellipse(QPointF(424, 330), 18, 34, kSkin);
    // The face comes after the neck and ears and covers their inner parts, so that just the outer
    // rims of the ears show.
    s.ellipse(QPointF(300, 318), 124, 160, kSkin);
    QPainterPath hair;
    hair.moveTo(176, 300);
    hair.cubicTo(160, 120, 440, 120, 424, 300);
    hair.cubicTo(410, 230, 330, 200, 300, 200);
    hair.cubicTo(260, 205, 200, 230, 176, 300);
    s.shape(hair, kHair);
    s.p.setBrush(Qt::NoBrush);
    s.p.drawArc(QRectF(218, 262, 64, 26), 30 * 16, 120 * 16);
    s.p.drawArc(QRectF(318, 262, 64, 26), 30 * 16, 120 * 16);
    for (double x : {250.0, 350.0}) {
        s.ellipse(QPointF(x, 305), 26, 13, Qt::white);
        s.ellipse(QPointF(x, 305), 10, 10, QColor(0x4a, 0x32, 0x20));
    }
    QPainterPath nose;
    nose.moveTo(300, 300);
    nose.cubicTo(296, 340, 278, 360, 290, 372);
    nose.cubicTo(296, 378, 306, 378, 312, 372);
    // drawPath fills even an open path, so without clearing the brush the nose line would become a
    // coloured patch.
    s.p.setBrush(Qt::NoBrush);
    s.p.drawPath(nose);
    s.ellipse(QPointF(228, 382), 22, 14, QColor(0xf7, 0xa8, 0x9a));
    s.ellipse(QPointF(372, 382), 22, 14, QColor(0xf7, 0xa8, 0x9a));
    QPainterPath lips;
    lips.moveTo(262, 418);
    lips.cubicTo(285, 406, 315, 406, 338, 418);
    lips.cubicTo(315, 440, 285, 440, 262, 418);
    s.shape(lips, QColor(0xd9, 0x5b, 0x5b));
}

void headBack(Sketch& s) {
    shoulders(s, 500);
    s.rect(QRectF(250, 420, 100, 110), 22, kSkin);
    s.ellipse(QPointF(172, 330), 18, 34, kSkin);
    s.ellipse(QPointF(428, 330), 18, 34, kSkin);
    // Seen from behind, the hair takes the place of the face and covers the inner halves of the
    // ears and the top of the neck.
    s.ellipse(QPointF(300, 300), 128, 150, kHair);
    // the braid down the back
    for (int i = 0; i < 6; ++i) {
        const double y = 420 + i * 26;
        s.ellipse(QPointF(300 + (i % 2 ? 6 : -6), y), 20, 16, kHair.lighter(130));
    }
    s.rect(QRectF(286, 572, 28, 12), 4, QColor(0xd9, 0x3b, 0x3b));
    s.p.setBrush(Qt::NoBrush);
    s.p.drawArc(QRectF(230, 170, 140, 120), 20 * 16, 140 * 16);
}

// side is -1 for the arm on the left of the picture and 1 for the one on the right; multiplying by
// it mirrors every offset about x 300. The shoulder is then at x 170 or 430 and the hand at 95 or
// 505.
void arm(Sketch& s, double side, bool palm) {
    const double sx = 300 + side * 130;
    s.shape(limb({QPointF(sx, 150), QPointF(300 + side * 170, 330), QPointF(300 + side * 200, 460)},
                 46),
            kSkin);
    const QPointF hand(300 + side * 205, 500);
    s.ellipse(hand, 34, 40, kSkin);
    // Without the palm the hand stays a plain ellipse, with no fingers or thumb.
    if (!palm) return;
    // The fingers start at y 520, inside the hand, which ends at 540, so they look joined to it.
    // The outer two end 8 pixels higher than the inner two.
    for (int f = 0; f < 4; ++f) {
        const double x = hand.x() - 24 + f * 16;
        s.shape(
            limb({QPointF(x, 520), QPointF(x + side * 2, 556 - (f == 0 || f == 3 ? 8 : 0))}, 13),
            kSkin);
    }
    // Subtracting side times the offset puts the thumb on the side facing the body, for either
    // arm.
    s.shape(limb({QPointF(hand.x() - side * 30, 490), QPointF(hand.x() - side * 50, 470)}, 14),
            kSkin);
}

void torso(Sketch& s, bool front) {
    // The arms go first so that the body covers their shoulder ends. The front and back views both
    // show the plain hand on the left and the open one on the right.
    arm(s, -1, false);
    arm(s, 1, true);
    QPainterPath body;
    body.moveTo(170, 130);
    body.cubicTo(300, 110, 300, 110, 430, 130);
    body.cubicTo(420, 300, 400, 420, 400, 480);
    body.lineTo(200, 480);
    body.cubicTo(200, 420, 180, 300, 170, 130);
    s.shape(body, kSkin);
    s.rect(QRectF(190, 470, 220, 110), 18, kShorts);
    s.p.setBrush(Qt::NoBrush);
    if (front) {
        s.p.drawArc(QRectF(215, 190, 80, 50), 200 * 16, 140 * 16);
        s.p.drawArc(QRectF(305, 190, 80, 50), 200 * 16, 140 * 16);
        s.p.drawEllipse(QPointF(300, 390), 5, 7);
    } else {
        s.line(QPointF(300, 140), QPointF(300, 470));
        // This arc starts at the top and sweeps 150 degrees down the left side. The next starts at
        // -60 and sweeps up the right side to the top, so the two mirror each other about the
        // spine.
        s.p.drawArc(QRectF(210, 170, 70, 90), 90 * 16, 150 * 16);
        s.p.drawArc(QRectF(320, 170, 70, 90), -60 * 16, 150 * 16);
    }
    s.line(QPointF(300, 520), QPointF(300, 580));
}

void legs(Sketch& s, bool front) {
    s.rect(QRectF(190, 100, 220, 120), 20, kShorts);
    // The loop draws both legs from one set of numbers, with side mirroring the offsets about x
    // 300. The limbs start at y 200, inside the shorts, and are painted over the hem.
    for (double side : {-1.0, 1.0}) {
        const double x = 300 + side * 55;
        s.shape(limb({QPointF(x, 200), QPointF(x + side * 5, 340), QPointF(x, 520)}, 70), kSkin);
        if (front) {
            s.ellipse(QPointF(x + side * 20, 548), 52, 26, kSkin);
            s.p.setBrush(Qt::NoBrush);
            s.p.drawArc(QRectF(x - 20, 320, 40, 30), 200 * 16, 140 * 16);
            // Five toes run from the outer edge of the foot inwards, at offsets 52, 41, 30, 19 and
            // 8 from the middle of the leg.
            for (int t = 0; t < 5; ++t)
                s.ellipse(QPointF(x + side * (52 - t * 11), 556), 5, 6, kSkinShade);
        } else {
            s.ellipse(QPointF(x - side * 10, 548), 40, 26, kSkin);
            s.ellipse(QPointF(x, 420), 26, 55, kSkinShade);
            s.p.setBrush(Qt::NoBrush);
            s.line(QPointF(x - 18, 340), QPointF(x + 18, 340));
        }
    }
    s.line(QPointF(300, 150), QPointF(300, 220));
}

// Stage 0 alone takes the request; the close-up stages look the same whatever lit and glow say.
// The parser lets through stages 0 to 6, so the default branch stands for stage 6.
QImage bodyStage(const Request& r) {
    QImage image = whiteStage(QColor(0x3d, 0x9a, 0xd1), QColor(0x2a, 0x6f, 0xb0));
    Sketch s(image);
    switch (r.stage) {
        case 0:
            bodyWhole(s, r);
            break;
        case 1:
            face(s);
            break;
        case 2:
            headBack(s);
            break;
        case 3:
            torso(s, true);
            break;
        case 4:
            torso(s, false);
            break;
        case 5:
            legs(s, true);
            break;
        default:
            legs(s, false);
            break;
    }
    return image;
}

// ------------------------------------------------------------- the clothes

// Paints the part of word `word` in its colour, or lit.
class Dresser {
  public:
    Dresser(Sketch& s, int lit) : s_(s), lit_(lit) {}
    // A word may be used for several shapes, and all of them light up together, as with a pair of
    // shoes. The number -1 is given to shapes that belong to no word, and lit 0 leaves all words
    // in their base colours.
    QColor of(int word, const QColor& base) const { return word == lit_ ? kLit : base; }
    void rect(int word, const QRectF& box, double radius, const QColor& base) {
        s_.rect(box, radius, of(word, base));
    }
    void shape(int word, const QPainterPath& path, const QColor& base) {
        s_.shape(path, of(word, base));
    }
    void ellipse(int word, QPointF c, double rx, double ry, const QColor& base) {
        s_.ellipse(c, rx, ry, of(word, base));
    }

  private:
    Sketch& s_;
    int lit_;
};

// Eyes and mouth are placed as fractions of rx and ry, so the face keeps its proportions at any
// size, while the eyes themselves stay the same few pixels. Hair and headgear are left to the
// caller, who draws them afterwards.
void faceAt(Sketch& s, QPointF c, double rx, double ry) {
    s.ellipse(c, rx, ry, kSkin);
    s.p.setBrush(kLine);
    s.p.drawEllipse(QPointF(c.x() - rx * 0.38, c.y() - ry * 0.05), 2.5, 3.5);
    s.p.drawEllipse(QPointF(c.x() + rx * 0.38, c.y() - ry * 0.05), 2.5, 3.5);
    s.p.setBrush(Qt::NoBrush);
    s.p.drawArc(QRectF(c.x() - rx * 0.35, c.y() + ry * 0.15, rx * 0.7, ry * 0.45), 200 * 16,
                140 * 16);
}

// Everyday clothes: a cap with a visor, a coat with a collar, a belt and a
// pocket, trousers and shoes.
void everyday(Sketch& s, int lit) {
    Dresser d(s, lit);
    const QColor coat(0x4c, 0xaf, 0x50), trousers(0x37, 0x47, 0x8f), shoes(0x6d, 0x4c, 0x41);
    d.rect(8, QRectF(302, 440, 36, 80), 6, trousers);
    d.rect(8, QRectF(342, 440, 36, 80), 6, trousers);
    d.ellipse(9, QPointF(318, 526), 22, 11, shoes);
    d.ellipse(9, QPointF(362, 526), 22, 11, shoes);
    d.shape(5, limb({QPointF(282, 300), QPointF(276, 395)}, 20), coat.darker(110));
    d.shape(5, limb({QPointF(398, 300), QPointF(404, 395)}, 20), coat.darker(110));
    s.ellipse(QPointF(276, 408), 9, 10, kSkin);
    s.ellipse(QPointF(404, 408), 9, 10, kSkin);
    // The coat covers the inner edges of the sleeves and the tops of the trousers. Belt and pocket
    // lie on it and so must follow.
    d.rect(4, QRectF(288, 270, 104, 180), 18, coat);
    d.rect(7, QRectF(288, 378, 104, 12), 3, QColor(0x79, 0x55, 0x48));
    d.rect(6, QRectF(302, 400, 26, 24), 4, coat.darker(125));
    s.rect(QRectF(328, 250, 24, 26), 6, kSkin);
    faceAt(s, QPointF(340, 228), 30, 34);
    d.shape(3, polygon({QPointF(310, 262), QPointF(340, 274), QPointF(324, 292)}), Qt::white);
    d.shape(3, polygon({QPointF(370, 262), QPointF(340, 274), QPointF(356, 292)}), Qt::white);
    QPainterPath cap;
    cap.moveTo(306, 206);
    cap.cubicTo(304, 160, 376, 160, 374, 206);
    cap.closeSubpath();
    d.shape(1, cap, QColor(0xe5, 0x39, 0x35));
    // The visor is a word of its own but also a part of the cap. With lit 1 it is passed as word 1
    // and lights up along with the cap; with lit 2 it lights up alone.
    d.ellipse(lit == 1 ? 1 : 2, QPointF(372, 203), 32, 7, QColor(0xb7, 0x1c, 0x1c));
}

// Winter clothes and a sledge.
void winter(Sketch& s, int lit) {
    Dresser d(s, lit);
    const QColor coat(0x1e, 0x88, 0xe5), fur(0xd7, 0xcc, 0xc8), wood(0xbc, 0x8a, 0x5f);
    // the sledge: seat boards on struts over two runners curling up in front
    d.rect(12, QRectF(380, 498, 124, 9), 4, lit == 11 ? kLit : wood.darker(120));
    d.rect(14, QRectF(372, 511, 130, 7), 3, lit == 11 ? kLit : wood.darker(140));
    for (double x : {396.0, 436.0, 476.0})
        s.rect(QRectF(x, 478, 8, 22), 2, lit == 11 ? kLit : wood.darker(110));
    QPainterPath horn;
    horn.moveTo(384, 506);
    horn.cubicTo(362, 500, 360, 440, 368, 410);
    horn.lineTo(378, 412);
    horn.cubicTo(372, 450, 376, 488, 392, 496);
    horn.closeSubpath();
    d.shape(7, horn, lit == 11 ? kLit : wood.darker(120));
    d.rect(15, QRectF(368, 468, 136, 12), 3, lit == 11 ? kLit : wood);
    d.rect(9, QRectF(480, 446, 14, 24), 3, lit == 11 ? kLit : wood.darker(110));
    // the child
    d.rect(10, QRectF(272, 422, 17, 44), 4, QColor(0x42, 0x42, 0x42));
    d.rect(10, QRectF(291, 422, 17, 44), 4, QColor(0x42, 0x42, 0x42));
    // The boots overlap the trouser legs from y 460 to 466, so they are drawn after them and the
    // legs seem tucked in.
    d.rect(13, QRectF(272, 460, 22, 38), 6, QColor(0x8d, 0x6e, 0x63));
    d.rect(13, QRectF(298, 460, 22, 38), 6, QColor(0x8d, 0x6e, 0x63));
    d.shape(16, limb({QPointF(240, 296), QPointF(236, 388)}, 22), coat.darker(115));
    d.shape(16, limb({QPointF(340, 296), QPointF(344, 388)}, 22), coat.darker(115));
    d.ellipse(8, QPointF(238, 402), 12, 14, QColor(0xff, 0xc1, 0x07));
    d.ellipse(8, QPointF(342, 402), 12, 14, QColor(0xff, 0xc1, 0x07));
    d.rect(5, QRectF(250, 256, 80, 176), 16, coat);
    d.rect(4, QRectF(268, 255, 44, 18), 8, fur);
    faceAt(s, QPointF(290, 222), 28, 30);
    d.rect(6, QRectF(262, 270, 56, 12), 5, QColor(0xe5, 0x39, 0x35));
    d.rect(6, QRectF(292, 280, 12, 52), 4, QColor(0xe5, 0x39, 0x35));
    d.rect(3, QRectF(244, 196, 18, 40), 8, fur);
    d.rect(3, QRectF(318, 196, 18, 40), 8, fur);
    QPainterPath hat;
    hat.moveTo(256, 196);
    hat.cubicTo(252, 140, 328, 140, 324, 196);
    hat.closeSubpath();
    d.shape(1, hat, QColor(0x6a, 0x1b, 0x9a));
    // The fur band comes last because it hides the straight lower edge of the hat, which lies at y
    // 196, and the tops of the ear flaps.
    d.rect(2, QRectF(252, 184, 76, 16), 8, fur);
}

// A festive costume: a man and a woman in robes.
void festive(Sketch& s, int lit) {
    Dresser d(s, lit);
    const QColor robeM(0x15, 0x65, 0xc0), robeW(0x8e, 0x24, 0xaa), gold(0xff, 0xc1, 0x07);
    // the man, left
    d.rect(20, QRectF(190, 510, 18, 36), 5, QColor(0x5d, 0x40, 0x37));
    d.rect(20, QRectF(211, 510, 18, 36), 5, QColor(0x5d, 0x40, 0x37));
    // Here the trousers follow the boots and hang over them, and the robe further down covers the
    // upper ends of the trousers.
    d.rect(18, QRectF(186, 466, 18, 48), 4, QColor(0x42, 0x42, 0x42));
    d.rect(18, QRectF(207, 466, 18, 48), 4, QColor(0x42, 0x42, 0x42));
    d.shape(11, limb({QPointF(162, 302), QPointF(160, 390)}, 22), robeM.darker(110));
    d.shape(11, limb({QPointF(246, 302), QPointF(248, 390)}, 22), robeM.darker(110));
    d.rect(15, QRectF(150, 384, 22, 14), 4, gold);
    d.rect(15, QRectF(237, 384, 22, 14), 4, gold);
    // The robe as a whole has no word, so it gets -1; the sleeves, cuffs, belt and other parts on
    // it have their own.
    d.rect(-1, QRectF(172, 292, 64, 180), 14, robeM);
    d.rect(16, QRectF(172, 372, 64, 12), 3, QColor(0xff, 0x70, 0x43));
    d.rect(16, QRectF(198, 380, 14, 40), 3, QColor(0xff, 0x70, 0x43));
    d.rect(17, QRectF(214, 386, 16, 22), 5, QColor(0x79, 0x55, 0x48));
    d.rect(19, QRectF(222, 300, 12, 30), 3, gold);
    d.shape(14, polygon({QPointF(196, 286), QPointF(226, 286), QPointF(211, 304)}), gold);
    faceAt(s, QPointF(204, 258), 24, 26);
    QPainterPath capM;
    capM.moveTo(180, 246);
    capM.cubicTo(178, 210, 230, 210, 228, 246);
    capM.closeSubpath();
    // Drawn past Dresser, so this cap keeps its colour whatever word is lit.
    s.shape(capM, robeM.darker(130));
    // the woman, right
    d.rect(9, QRectF(418, 496, 22, 34), 6, QColor(0x8d, 0x6e, 0x63));
    d.rect(9, QRectF(452, 496, 22, 34), 6, QColor(0x8d, 0x6e, 0x63));
    d.shape(-1, limb({QPointF(386, 290), QPointF(380, 410)}, 24), robeW.darker(110));
    d.shape(-1, limb({QPointF(506, 290), QPointF(512, 410)}, 24), robeW.darker(110));
    d.rect(7, QRectF(368, 356, 24, 24), 8, QColor(0xf0, 0x62, 0x92));
    d.rect(7, QRectF(500, 356, 24, 24), 8, QColor(0xf0, 0x62, 0x92));
    QPainterPath robe;
    robe.moveTo(402, 280);
    robe.lineTo(490, 280);
    robe.lineTo(508, 496);
    robe.lineTo(384, 496);
    robe.closeSubpath();
    d.shape(13, robe, robeW);
    d.rect(8, QRectF(392, 434, 108, 60), 8, QColor(0x26, 0xa6, 0x9a));
    d.shape(10,
            polygon({QPointF(418, 292), QPointF(470, 292), QPointF(458, 344), QPointF(430, 344)}),
            QColor(0xe1, 0xbe, 0xe7));
    for (double y : {304.0, 320.0, 336.0})
        d.ellipse(12, QPointF(444, y - 2), 4, 4, gold);
    d.ellipse(6, QPointF(462, 336), 11, 11, QColor(0xcf, 0xd8, 0xdc));
    d.shape(5, polygon({QPointF(422, 276), QPointF(470, 276), QPointF(446, 294)}), gold);
    // The hair goes under the face and is not part of any word, while the two strands and the
    // beads on them share word 4 and light up together.
    s.rect(QRectF(406, 208, 80, 36), 14, kHair);
    d.rect(4, QRectF(404, 240, 10, 90), 4, kHair);
    d.rect(4, QRectF(478, 240, 10, 90), 4, kHair);
    for (double y : {262.0, 290.0, 318.0}) {
        d.ellipse(4, QPointF(409, y), 6, 6, QColor(0xcf, 0xd8, 0xdc));
        d.ellipse(4, QPointF(483, y), 6, 6, QColor(0xcf, 0xd8, 0xdc));
    }
    // Painted after the hair and strands, so they frame the face and do not cover it; the cap then
    // covers the top of the head.
    faceAt(s, QPointF(446, 232), 26, 30);
    QPainterPath capW;
    capW.moveTo(412, 206);
    capW.cubicTo(410, 160, 482, 160, 480, 206);
    capW.closeSubpath();
    d.shape(3, capW, QColor(0x21, 0x96, 0xf3));
    for (double x : {436.0, 446.0, 456.0})
        d.rect(2, QRectF(x, 158, 6, 20), 3, QColor(0xe5, 0x39, 0x35));
    d.ellipse(1, QPointF(446, 157), 7, 7, gold);
}

// The parser lets through stages 1 to 3, so the last branch stands for stage 3. Only the lit word
// is passed on; glow has no effect on clothes.
QImage clothesStage(const Request& r) {
    QImage image = whiteStage(QColor(0xf9, 0xa8, 0x25), QColor(0xe6, 0x5c, 0x00));
    Sketch s(image);
    if (r.stage == 1)
        everyday(s, r.lit);
    else if (r.stage == 2)
        winter(s, r.lit);
    else
        festive(s, r.lit);
    return image;
}

// --------------------------------------------------------------- the seasons

// Outlines for colouring: every shape is filled white and edged with a pure
// black pen, in drawing order, with no smoothing, so each region is closed.
class Outline {
  public:
    explicit Outline(QImage& image) : p(&image) {
        // Smoothing would leave grey pixels along the edges, between the black lines and the white
        // areas. Without it the picture holds just those two colours.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
    }
    void path(const QPainterPath& path) { p.drawPath(path); }
    void poly(std::initializer_list<QPointF> points) { p.drawPath(polygon(points)); }
    void circle(QPointF c, double r) { p.drawEllipse(c, r, r); }
    void oval(QPointF c, double rx, double ry) { p.drawEllipse(c, rx, ry); }
    void box(const QRectF& r) { p.drawRect(r); }
    void dot(QPointF c, double r) {
        p.setBrush(Qt::black);
        p.drawEllipse(c, r, r);
        // The other helpers never set a brush and count on it being white. Leaving it black would
        // fill every later shape.
        p.setBrush(Qt::white);
    }
    void line(QPointF a, QPointF b) { p.drawLine(a, b); }
    QPainter p;
};

void sun(Outline& o, QPointF c, double r) {
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        // The mapping turns the ray about the origin first and then moves it to c. A ray starts 6
        // outside the disc and ends 30 outside it: for a radius of 38 that is 44 to 68 from the
        // centre.
        o.path(t.map(polygon({QPointF(-9, -r - 6), QPointF(9, -r - 6), QPointF(0, -r - 30)})));
    }
    o.circle(c, r);
}

void cloud(Outline& o, QPointF c) {
    QPainterPath path;
    path.addEllipse(c + QPointF(-38, 6), 30, 22);
    path.addEllipse(c + QPointF(0, -8), 36, 28);
    path.addEllipse(c + QPointF(40, 6), 30, 22);
    // The three ellipses overlap, and under Qt's default odd-even rule the overlaps would count as
    // holes. The winding rule has to be set before simplified(), which then merges them into one
    // outline with no lines inside.
    path.setFillRule(Qt::WindingFill);
    o.path(path.simplified());
}

// left and right are the heights of the ground at the two sides. The path runs from x -5 to 645
// and down to y 485, just beyond the 640 by 480 picture, so its side and bottom lines do not show.
void ground(Outline& o, double left, double right) {
    QPainterPath hill;
    hill.moveTo(-5, left);
    hill.cubicTo(200, left - 60, 420, right + 40, 645, right);
    hill.lineTo(645, 485);
    hill.lineTo(-5, 485);
    hill.closeSubpath();
    o.path(hill);
}

// x and y are the top left corner of the wall, not of the roof. The roof sticks out 14 to each
// side and rises 0.6 of the wall height above y, so leave room for it.
void house(Outline& o, double x, double y, double w, double h) {
    o.box(QRectF(x, y, w, h));
    o.poly({QPointF(x - 14, y), QPointF(x + w / 2, y - h * 0.6), QPointF(x + w + 14, y)});
    o.box(QRectF(x + w * 0.12, y + h * 0.35, w * 0.26, h * 0.65));
    o.box(QRectF(x + w * 0.55, y + h * 0.25, w * 0.32, h * 0.32));
    // 0.71 is the middle of the window, which starts at 0.55 and is 0.32 wide, so this line splits
    // it into two panes.
    o.line(QPointF(x + w * 0.71, y + h * 0.25), QPointF(x + w * 0.71, y + h * 0.57));
}

// c is the middle of the blossom, and the stem hangs 3.2 times r below it. The petals cover the
// top of the stem, and the disc, drawn last, covers the point where the petals meet.
void flower(Outline& o, QPointF c, double r) {
    o.line(c, c + QPointF(0, r * 3.2));
    for (int i = 0; i < 5; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 72);
        QPainterPath petal;
        petal.addEllipse(QPointF(0, -r), r * 0.6, r);
        o.path(t.map(petal));
    }
    o.circle(c, r * 0.55);
}

// base is the foot of the trunk and all measures scale with size. For size 110 the trunk is 121
// high and the crown reaches about 236 above the foot.
void broadTree(Outline& o, QPointF base, double size, bool blossom) {
    o.box(QRectF(base.x() - size * 0.14, base.y() - size * 1.1, size * 0.28, size * 1.1));
    QPainterPath crown;
    crown.addEllipse(QPointF(base.x(), base.y() - size * 1.55), size * 0.8, size * 0.6);
    crown.addEllipse(QPointF(base.x() - size * 0.5, base.y() - size * 1.2), size * 0.5, size * 0.4);
    crown.addEllipse(QPointF(base.x() + size * 0.5, base.y() - size * 1.2), size * 0.5, size * 0.4);
    crown.setFillRule(Qt::WindingFill);
    o.path(crown.simplified());
    if (!blossom) return;
    // Blossom positions in units of size, measured from the foot of the trunk; negative y is
    // upwards.
    const QPointF spots[] = {{-0.45, -1.5}, {0.1, -1.85}, {0.45, -1.45},
                             {-0.1, -1.25}, {0.7, -1.15}, {-0.7, -1.15}};
    for (QPointF s : spots)
        o.circle(base + QPointF(s.x() * size, s.y() * size), size * 0.1);
}

void firTree(Outline& o, QPointF base, double size) {
    o.box(QRectF(base.x() - size * 0.1, base.y() - size * 0.25, size * 0.2, size * 0.25));
    // Tiers go from the bottom up, with half widths of 0.6, 0.46 and 0.32 of size. Each is 0.6
    // high but starts just 0.4 above the last, so it hides the tip below it. The whole tree is
    // 1.65 times size high.
    for (int i = 0; i < 3; ++i) {
        const double y = base.y() - size * 0.25 - i * size * 0.4;
        const double w = size * (0.6 - i * 0.14);
        o.poly({QPointF(base.x() - w, y), QPointF(base.x() + w, y),
                QPointF(base.x(), y - size * 0.6)});
    }
}

void spring(Outline& o) {
    sun(o, QPointF(560, 70), 38);
    cloud(o, QPointF(170, 70));
    ground(o, 300, 280);
    house(o, 60, 240, 150, 110);
    broadTree(o, QPointF(450, 330), 110, true);
    for (double x : {250.0, 310.0, 560.0, 600.0})
        flower(o, QPointF(x, 390 + (int(x) % 3) * 12), 12);
    QPainterPath path;
    path.moveTo(120, 485);
    path.cubicTo(130, 420, 100, 380, 112, 352);
    path.lineTo(158, 352);
    path.cubicTo(150, 380, 200, 420, 220, 485);
    path.closeSubpath();
    o.path(path);
    for (double x : {300.0, 360.0}) {
        o.line(QPointF(x, 140), QPointF(x + 14, 150));
        o.line(QPointF(x + 14, 150), QPointF(x + 28, 140));
    }
}

void yurt(Outline& o, double x, double y, double w, double h) {
    o.box(QRectF(x, y, w, h));
    QPainterPath roof;
    roof.moveTo(x - 10, y);
    // A quadratic curve rises just half way to its control point, so the roof peaks at y - h / 2.
    // The circle below is centred on that point; change the two together.
    roof.quadTo(x + w / 2, y - h * 1.0, x + w + 10, y);
    roof.closeSubpath();
    o.path(roof);
    o.box(QRectF(x + w * 0.4, y + h * 0.3, w * 0.2, h * 0.7));
    o.box(QRectF(x, y + h * 0.12, w, h * 0.12));
    o.circle(QPointF(x + w / 2, y - h * 0.5), 10);
}

void summer(Outline& o) {
    sun(o, QPointF(90, 80), 42);
    cloud(o, QPointF(430, 60));
    QPainterPath far;
    far.moveTo(-5, 250);
    far.quadTo(160, 120, 330, 240);
    far.quadTo(480, 140, 645, 230);
    far.lineTo(645, 485);
    far.lineTo(-5, 485);
    far.closeSubpath();
    // The far ridge reaches down past the bottom edge, and the nearer ground is then painted over
    // its lower part, so no gap can open between them.
    o.path(far);
    ground(o, 320, 300);
    o.oval(QPointF(470, 410), 150, 45);
    o.oval(QPointF(440, 405), 30, 10);
    yurt(o, 90, 300, 170, 90);
    broadTree(o, QPointF(360, 330), 70, false);
    for (double x : {300.0, 600.0})
        flower(o, QPointF(x, 450), 11);
    // Two wings that touch at c, with a narrow body drawn over the seam.
    for (QPointF c : {QPointF(250, 190), QPointF(560, 300)}) {
        o.oval(c + QPointF(-12, 0), 12, 16);
        o.oval(c + QPointF(12, 0), 12, 16);
        o.oval(c, 4, 14);
    }
}

void autumn(Outline& o) {
    cloud(o, QPointF(140, 80));
    cloud(o, QPointF(470, 110));
    ground(o, 330, 310);
    broadTree(o, QPointF(150, 380), 110, false);
    broadTree(o, QPointF(470, 360), 90, false);
    // Eleven pickets, from x 270 to 630; the last one runs off the right edge. The rail is drawn
    // after them and so passes in front.
    for (double x = 270; x < 640; x += 36) {
        o.poly({QPointF(x, 420), QPointF(x + 24, 420), QPointF(x + 24, 372), QPointF(x + 12, 360),
                QPointF(x, 372)});
    }
    o.box(QRectF(262, 384, 378, 12));
    for (QPointF c : {QPointF(270, 150), QPointF(330, 220), QPointF(600, 220), QPointF(60, 430)})
        o.oval(c, 14, 8);
    QPainterPath cap;
    cap.moveTo(60, 460);
    cap.quadTo(95, 400, 130, 460);
    cap.closeSubpath();
    o.box(QRectF(85, 458, 20, 24));
    o.path(cap);
    o.circle(QPointF(86, 440), 6);
}

void winterScene(Outline& o) {
    o.circle(QPointF(560, 70), 40);
    cloud(o, QPointF(300, 60));
    ground(o, 300, 270);
    house(o, 420, 250, 150, 110);
    o.box(QRectF(540, 190, 20, 40));
    // The cloud shape serves here as smoke above the chimney, which is itself drawn after the
    // house so that it stands in front of the roof.
    cloud(o, QPointF(580, 160));
    firTree(o, QPointF(80, 420), 150);
    firTree(o, QPointF(370, 360), 100);
    // The snowman is built from the bottom up. The balls overlap by a few pixels, so each one
    // covers the top of the one below, and the hat covers the top of the head.
    o.circle(QPointF(220, 420), 48);
    o.circle(QPointF(220, 340), 36);
    o.circle(QPointF(220, 280), 26);
    o.box(QRectF(198, 236, 44, 22));
    o.box(QRectF(190, 254, 60, 6));
    o.poly({QPointF(220, 280), QPointF(248, 286), QPointF(220, 290)});
    o.dot(QPointF(211, 272), 3);
    o.dot(QPointF(229, 272), 3);
    // Each flake is four strokes through one point. They enclose no area, so a flake adds no tiny
    // regions to colour.
    for (QPointF c : {QPointF(150, 140), QPointF(420, 150), QPointF(60, 230), QPointF(300, 200)}) {
        o.line(c + QPointF(-9, 0), c + QPointF(9, 0));
        o.line(c + QPointF(0, -9), c + QPointF(0, 9));
        o.line(c + QPointF(-6, -6), c + QPointF(6, 6));
        o.line(c + QPointF(-6, 6), c + QPointF(6, -6));
    }
}

QImage season(int number) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    Outline o(image);
    switch (number) {
        case 1:
            spring(o);
            break;
        case 2:
            summer(o);
            break;
        case 3:
            autumn(o);
            break;
        default:
            winterScene(o);
            break;
    }
    // The brush must be cleared first, as a white one would wipe out the whole picture. The frame
    // then closes the regions that run off the edge. Qt draws the right and bottom lines of a
    // QRect one pixel beyond its size, so 639 by 479 meets the last column and row.
    o.p.setBrush(Qt::NoBrush);
    o.p.drawRect(QRect(0, 0, 639, 479));
    return image;
}

// A paint brush whose tip, the pointer's hot spot, is at the bottom left.
QImage cursorPicture() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xa1, 0x88, 0x7f));
    p.drawPath(limb({QPointF(14, 18), QPointF(29, 3)}, 6));
    p.setBrush(QColor(0xbd, 0xbd, 0xbd));
    p.drawPath(polygon({QPointF(10, 17), QPointF(15, 22), QPointF(12, 25), QPointF(7, 20)}));
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    QPainterPath tip;
    tip.moveTo(8, 19);
    tip.cubicTo(2, 22, 2, 28, 1, 31);
    tip.cubicTo(5, 29, 10, 29, 13, 24);
    tip.closeSubpath();
    p.drawPath(tip);
    return image;
}

// kind and r must be valid pointers; why may be null. Both are filled in while reading, so after a
// false result they may hold part of a rejected subject and should not be used.
bool parseSubject(const QString& subject, QString* kind, Request* r, QString* why) {
    // Runs of blanks and blanks at the ends do not matter. The first word may be in any case, but
    // "lit" and "glow" have to be in lower case.
    const QStringList words = subject.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        if (why) *why = QStringLiteral("no subject");
        return false;
    }
    *kind = words[0].toLower();
    if (*kind == QLatin1String("cursor")) return words.size() == 1;
    bool ok = words.size() >= 2;
    if (ok) r->stage = words[1].toInt(&ok);
    // Reads pairs of a name and a number and stops at the first bad one, since toInt clears ok
    // when the text is not a number. If a name is repeated, the later value wins.
    for (int i = 2; ok && i + 1 < words.size(); i += 2) {
        const int value = words[i + 1].toInt(&ok);
        if (words[i] == QLatin1String("lit"))
            r->lit = value;
        else if (words[i] == QLatin1String("glow"))
            r->glow = value;
        else
            ok = false;
    }
    // The loop never looks at a name without a number. "body 0 lit" has three words and is turned
    // down here, while "body 0 lit 4" has four and passes.
    ok = ok && words.size() % 2 == 0;
    // The scene functions send any stage they do not name to their last drawing, so this check is
    // what stops a wrong number from quietly producing a picture.
    const bool inRange = (*kind == QLatin1String("body") && r->stage >= 0 && r->stage <= 6) ||
                         (*kind == QLatin1String("clothes") && r->stage >= 1 && r->stage <= 3) ||
                         (*kind == QLatin1String("season") && r->stage >= 1 && r->stage <= 4);
    if (!ok || !inRange) {
        if (why)
            *why = QStringLiteral(
                       "unknown subject '%1' (body 0-6, clothes 1-3, season 1-4, "
                       "cursor; then 'lit N', 'glow N')")
                       .arg(subject);
        return false;
    }
    return true;
}

}  // namespace

// Runs the same parser as the painting function and throws the parsed values away, so a subject
// can be checked without the cost of drawing it.
bool isSketchSubject(const QString& subject, QString* why) {
    QString kind;
    Request r;
    return parseSubject(subject, &kind, &r, why);
}

QImage paintSketchSubject(const QString& subject, QString* error) {
    QString kind;
    Request r;
    // A rejected subject gives a null image, which the caller can test with isNull().
    if (!parseSubject(subject, &kind, &r, error)) return {};
    if (kind == QLatin1String("body")) return bodyStage(r);
    if (kind == QLatin1String("clothes")) return clothesStage(r);
    if (kind == QLatin1String("season")) return season(r.stage);
    // The parser accepts four kinds and three are handled above, so only the cursor gets here. A
    // new kind needs a branch before this line as well as a range in the parser.
    return cursorPicture();
}

}  // namespace tavolin::contentbuild
