/*
 * Turns the gallery and quiz blocks of the text sources into numbered JPEG pictures, with lists of
 * titles and text pages beside them. Reading comes first: readGreetingsFolders parses the source
 * lists and readFolder checks each block and fills a GreetingsFolder. buildGreetings then walks
 * the folders, has paintItem draw each item according to the folder's kind and style, and writes
 * the text files in the course code page. The item's position in its folder ties everything
 * together: it varies the painting and numbers the picture, the page and, through greetingsSounds,
 * the spoken title. The painters share one QPainter and leave their pen and brush set, so each
 * sets what it needs before drawing.
 */
#include "greetingscontent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtMath>

#include "drawkit.h"
#include "sourcefile.h"
#include "textfiles.h"

namespace tavolin::contentbuild {
namespace {

// Many painters below use plain coordinates made for 640 by 480, such as the emoji centre (320,
// 290) and the sea floor at y 440, so a new size means changing those as well.
constexpr QSize kPictureSize(640, 480);

// Reads the whole file at once and decodes it as UTF-8. The code page of the course applies to the
// output only.
QString readSource(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw BuildError(QStringLiteral("cannot read %1").arg(file));
    return QString::fromUtf8(in.readAll());
}

// A quiz names its background with "backdrop" and a gallery its manner of painting with "style",
// but both end up in folder.style. paintItem must therefore look at folder.quiz before it
// interprets the style.
GreetingsFolder readFolder(const SourceBlock& block, const QString& fileName) {
    BlockReader reader(block, fileName);
    GreetingsFolder folder;
    folder.quiz = block.head == QLatin1String("quiz");
    folder.folder = block.argument;
    folder.sourceFile = fileName;
    folder.line = block.line;
    // The folder name goes straight into output paths, so only n, x or y, a slash and one or two
    // digits pass: "y/2" and "n/14" do, "y/123" and "a/1" do not.
    if (!QRegularExpression(QStringLiteral("^[nxy]/\\d{1,2}$")).match(folder.folder).hasMatch())
        reader.failAtHead(QStringLiteral("the folder must be LETTER/NUMBER, e.g. y/2"));
    folder.style = reader.value(folder.quiz ? QStringLiteral("backdrop") : QStringLiteral("style"),
                                folder.quiz ? QStringLiteral("meadow") : QStringLiteral("scene"));
    folder.colour = reader.value(QStringLiteral("colour"), QStringLiteral("#8d6e63"));
    folder.accent = reader.value(QStringLiteral("accent"), QStringLiteral("#ffca28"));
    for (const SourceField& field : reader.all(QStringLiteral("item"))) {
        // Only the first bar separates, so a title may hold more of them: "A | B | C" gives the
        // art "A" and the title "B | C".
        const qsizetype bar = field.value.indexOf(QLatin1Char('|'));
        if (bar < 0) reader.failAtLine(field.line, QStringLiteral("an item is 'ART | Title'"));
        folder.items.append(
            {field.value.left(bar).trimmed(), field.value.mid(bar + 1).trimmed(), field.line});
    }
    // A page is one line in the source, where a backslash followed by n stands for a line break.
    // It becomes a real newline here and buildGreetings splits the page at those newlines.
    for (const SourceField& field : reader.all(QStringLiteral("page")))
        folder.pages.append(
            QString(field.value).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    reader.finish();
    if (folder.items.isEmpty()) reader.failAtHead(QStringLiteral("a folder needs items"));
    return folder;
}

// ---- Painting ---------------------------------------------------------------

void paintFrame(QPainter& p, const QColor& gold) {
    const QRectF outer(0, 0, kPictureSize.width(), kPictureSize.height());
    // A pen is centred on its line, so an 18 wide pen on a rectangle inset by 9 covers exactly the
    // outer 18 pixels. The gold line runs from 17 to 23 and overlaps the dark band by one pixel,
    // which leaves no gap between them.
    p.setPen(QPen(draw::mix(gold, Qt::black, 0.35), 18));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer.adjusted(9, 9, -9, -9));
    p.setPen(QPen(gold, 6));
    p.drawRect(outer.adjusted(20, 20, -20, -20));
}

void paintSky(QPainter& p, const QColor& top, const QColor& bottom, double horizon) {
    // The horizon is the fraction of the height at which the gradient ends; below it the bottom
    // colour simply continues. With 0.6 the blend is finished at y 288.
    QLinearGradient sky(0, 0, 0, kPictureSize.height() * horizon);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, kPictureSize.width(), kPictureSize.height()), sky);
}

void paintHills(QPainter& p, const QColor& colour, double baseY, int seed) {
    // The seed fixes the sequence of random numbers, so an item keeps its hills from one build to
    // the next. Adding, removing or reordering calls to random changes the outline of pictures
    // that already exist.
    QRandomGenerator random(seed);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        const double y = baseY + layer * 45;
        hills.moveTo(0, kPictureSize.height());
        hills.lineTo(0, y);
        // Five curves of 160 pixels start at x 0 to 640, so the last one ends at 800, beyond the
        // right edge. The closing line back to the bottom corner then stays outside the picture
        // and cannot cut into the hills.
        for (int x = 0; x <= kPictureSize.width(); x += 160) {
            const double peak = y - 20 - random.bounded(60);
            hills.quadTo(x + 80, peak, x + 160, y + random.bounded(20));
        }
        hills.lineTo(kPictureSize.width(), kPictureSize.height());
        hills.closeSubpath();
        // Each layer starts 45 pixels lower than the one before and is painted over it, with black
        // weights of 0, 0.12 and 0.24, so the nearest hills are the darkest.
        p.fillPath(hills, draw::mix(colour, Qt::black, 0.12 * layer));
    }
}

void paintScene(QPainter& p, const GreetingsFolder& folder, const GreetingsItem& item, int index) {
    const QColor colour(folder.colour), accent(folder.accent);
    // Every third item is an evening scene: indexes 2, 5, 8 and so on. Index 2, for example, gets
    // the orange sky, a sun at x 300 and hills from seed 37.
    const bool evening = index % 3 == 2;
    paintSky(p, evening ? QColor(255, 160, 90) : QColor(110, 180, 240),
             evening ? QColor(255, 224, 170) : QColor(220, 240, 255), 0.6);
    p.setBrush(evening ? QColor(255, 120, 60) : QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120 + 90 * (index % 5), 90), 38, 38);
    paintHills(p, colour, 300, index * 17 + 3);
    // The emoji of the item: the first one large, the others around it.
    const QStringList parts = item.art.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Centres for the second to fifth emoji. The positions repeat after four, so a sixth emoji is
    // drawn over the second at (140, 370).
    static const QPointF around[4] = {{140, 370}, {500, 370}, {220, 200}, {440, 190}};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const double size = i == 0 ? 250 : 120;
        const QPointF centre = i == 0 ? QPointF(320, 290) : around[(i - 1) % 4];
        draw::drawEmoji(p, parts[i],
                        QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size));
    }
    paintFrame(p, accent);
}

// Builds only the outline, scaled to the box; the caller chooses pen and brush. A name that is not
// recognised gives the diamond rather than an error. Several shapes take their radius from the
// width alone, so the box should be square.
QPainterPath motif(const QString& name, const QRectF& box) {
    QPainterPath path;
    const QPointF c = box.center();
    const double r = box.width() / 2;
    if (name == QLatin1String("knot")) {  // the endless knot: interlaced loops
        for (int i = 0; i < 4; ++i) {
            QTransform t;
            t.translate(c.x(), c.y());
            // The four loops point along the diagonals, at 45, 135, 225 and 315 degrees. Each
            // reaches from 0.03 to 0.87 of the radius, so they nearly meet in the middle and stay
            // within the box.
            t.rotate(45 + 90 * i);
            QPainterPath loop;
            loop.addEllipse(QPointF(r * 0.45, 0), r * 0.42, r * 0.2);
            path.addPath(t.map(loop));
        }
        path.addRect(QRectF(c.x() - r * 0.35, c.y() - r * 0.35, r * 0.7, r * 0.7));
    } else if (name == QLatin1String("meander")) {  // the square "хээ" fret
        // The line winds inwards on a grid of a third of the radius, with neighbouring strokes one
        // grid step apart. The path stays open, so it has to be drawn without a brush: a fill
        // would close it from end to start.
        const double s = r / 3;
        path.moveTo(c.x() - 3 * s, c.y() + 3 * s);
        path.lineTo(c.x() - 3 * s, c.y() - 3 * s);
        path.lineTo(c.x() + 3 * s, c.y() - 3 * s);
        path.lineTo(c.x() + 3 * s, c.y() + 2 * s);
        path.lineTo(c.x() - 2 * s, c.y() + 2 * s);
        path.lineTo(c.x() - 2 * s, c.y() - 2 * s);
        path.lineTo(c.x() + 2 * s, c.y() - 2 * s);
        path.lineTo(c.x() + 2 * s, c.y() + s);
        path.lineTo(c.x() - s, c.y() + s);
        path.lineTo(c.x() - s, c.y() - s);
        path.lineTo(c.x() + s, c.y() - s);
    } else if (name == QLatin1String("cloud")) {  // "үүлэн хээ": a scroll of spirals
        for (int side : {-1, 1}) {
            QPainterPath spiral;
            // The angle runs from 0 to 12 radians, nearly two turns. Dividing by 75 instead of 60
            // stops the radius at a fifth of its first value, so the spiral ends in a small curl
            // and not in a point. side mirrors the second spiral.
            for (int k = 0; k <= 60; ++k) {
                const double a = k * 0.2, rr = r * 0.45 * (1 - k / 75.0);
                const QPointF pt(c.x() + side * r * 0.45 + side * rr * qCos(a),
                                 c.y() + rr * qSin(a));
                // The first point has to be a moveTo, because a lineTo on an empty path would draw
                // a stroke from the origin (0, 0).
                k == 0 ? spiral.moveTo(pt) : spiral.lineTo(pt);
            }
            path.addPath(spiral);
        }
    } else if (name == QLatin1String("wave")) {
        // Four equal S-curves side by side; each ends on the middle line where the next begins, so
        // the wave has no breaks.
        path.moveTo(box.left(), c.y());
        for (int k = 0; k < 4; ++k)
            path.cubicTo(box.left() + (k + 0.25) * box.width() / 4, c.y() - r * 0.6,
                         box.left() + (k + 0.75) * box.width() / 4, c.y() + r * 0.6,
                         box.left() + (k + 1) * box.width() / 4, c.y());
    } else if (name == QLatin1String("lotus")) {
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(45 * i);
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.quadTo(r * 0.35, -r * 0.5, 0, -r * 0.95);
            petal.quadTo(-r * 0.35, -r * 0.5, 0, 0);
            path.addPath(t.map(petal));
        }
        path.addEllipse(c, r * 0.2, r * 0.2);
    } else {  // diamond
        path.moveTo(c.x(), box.top());
        path.lineTo(box.right(), c.y());
        path.lineTo(c.x(), box.bottom());
        path.lineTo(box.left(), c.y());
        path.closeSubpath();
        path.addEllipse(c, r * 0.25, r * 0.25);
    }
    return path;
}

void paintPattern(QPainter& p, const GreetingsFolder& folder, const GreetingsItem& item,
                  int index) {
    const QColor colour(folder.colour), accent(folder.accent);
    // The index varies pictures that share the same colours: odd ones get a darker ground and a
    // flattened medallion, while the whiteness of the field and the size of the medallion go round
    // in threes.
    const QColor ground = draw::mix(colour, index % 2 ? Qt::black : Qt::white, 0.15);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(kPictureSize)), ground);
    const QStringList parts = item.art.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first word of the art is the centre, the second the border and the rest are emoji at the
    // sides. Empty art still gives a picture, a knot inside a meander border.
    const QString main = parts.value(0, QStringLiteral("knot"));
    const QString border = parts.value(1, QStringLiteral("meander"));
    // Decides between outline and emoji for the centre. The check is needed because motif would
    // turn an emoji into a diamond. The border has no such check, so an unknown border name does
    // become diamonds. A name added to motif must be added here too.
    const bool drawn =
        QStringList{"knot", "meander", "cloud", "wave", "lotus", "diamond"}.contains(main);
    // A border of small motifs on a band, then the middle field.
    const QRectF field(60, 60, kPictureSize.width() - 120, kPictureSize.height() - 120);
    // The band lies between 30 and 60 pixels from the edge. The border motifs, 22 wide in boxes
    // that begin 34 pixels in, sit in its middle.
    p.fillRect(QRectF(30, 30, kPictureSize.width() - 60, kPictureSize.height() - 60),
               draw::mix(accent, ground, 0.3));
    p.fillRect(field, draw::mix(colour, Qt::white, 0.05 + 0.1 * (index % 3)));
    p.setBrush(Qt::NoBrush);
    const QPen borderPen(draw::mix(colour, Qt::black, 0.45), 3, Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin);
    p.setPen(borderPen);
    for (double x = 45; x < kPictureSize.width() - 30; x += 30) {
        p.drawPath(motif(border, QRectF(x - 11, 34, 22, 22)));
        p.drawPath(motif(border, QRectF(x - 11, kPictureSize.height() - 56, 22, 22)));
    }
    // The sides run from y 75 to 405, since the top and bottom rows already fill the corners of
    // the band.
    for (double y = 75; y < kPictureSize.height() - 60; y += 30) {
        p.drawPath(motif(border, QRectF(34, y - 11, 22, 22)));
        p.drawPath(motif(border, QRectF(kPictureSize.width() - 56, y - 11, 22, 22)));
    }
    // Corner motifs and the medallion in the middle.
    p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Boxes of 70 centred 45 pixels inside the field's corners keep 10 pixels clear of the band. A
    // meander border takes clouds for its corners; other borders repeat their own motif.
    const double corner = 70;
    for (const QPointF& c :
         {field.topLeft() + QPointF(45, 45), field.topRight() + QPointF(-45, 45),
          field.bottomLeft() + QPointF(45, -45), field.bottomRight() + QPointF(-45, -45)})
        p.drawPath(motif(border == QLatin1String("meander") ? QStringLiteral("cloud") : border,
                         QRectF(c.x() - corner / 2, c.y() - corner / 2, corner, corner)));
    const QPointF centre = field.center();
    const double radius = 120 + 10 * (index % 3);
    p.setBrush(draw::mix(accent, Qt::white, 0.55));
    p.setPen(QPen(draw::mix(colour, Qt::black, 0.4), 6));
    p.drawEllipse(centre, radius, radius * (index % 2 ? 0.8 : 1.0));
    // The medallion's fill has to be switched off again, or the open paths among the motifs would
    // be filled as if they were closed.
    p.setBrush(Qt::NoBrush);
    if (drawn) {
        p.setPen(QPen(draw::mix(colour, Qt::black, 0.35), 8, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(motif(main, QRectF(centre.x() - radius * 0.75, centre.y() - radius * 0.75,
                                      radius * 1.5, radius * 1.5)));
    } else {
        draw::drawEmoji(p, main,
                        QRectF(centre.x() - radius * 0.7, centre.y() - radius * 0.7, radius * 1.4,
                               radius * 1.4));
    }
    for (qsizetype i = 2; i < parts.size(); ++i) {
        // Even positions go to the right and odd ones to the left, so the third word stands right
        // and the fourth left. A fifth would cover the third. The 80 pixel boxes stay clear of the
        // medallion even at its largest radius of 140.
        const double x = i % 2 ? field.left() + 60 : field.right() - 60;
        draw::drawEmoji(p, parts[i], QRectF(x - 40, centre.y() - 40, 80, 80));
    }
}

// Draws one piece of horse gear with all main measures taken as fractions of the box, so it scales
// with it. A shape name that matches no branch is drawn as the lasso pole.
void paintHarness(QPainter& p, const QString& shape, const QRectF& box) {
    const QColor leather(120, 72, 36), metal(150, 150, 160), rope(196, 160, 100);
    const QPointF c = box.center();
    const double w = box.width(), h = box.height();
    p.setBrush(Qt::NoBrush);
    if (shape == QLatin1String("saddle")) {
        QPainterPath seat;
        seat.moveTo(c.x() - w * 0.45, c.y() - h * 0.2);
        seat.cubicTo(c.x() - w * 0.3, c.y() + h * 0.05, c.x() + w * 0.3, c.y() + h * 0.05,
                     c.x() + w * 0.45, c.y() - h * 0.25);
        seat.lineTo(c.x() + w * 0.38, c.y() + h * 0.1);
        seat.cubicTo(c.x() + w * 0.2, c.y() + h * 0.25, c.x() - w * 0.2, c.y() + h * 0.25,
                     c.x() - w * 0.38, c.y() + h * 0.1);
        seat.closeSubpath();
        p.fillPath(seat, leather);
        p.setPen(QPen(QColor(230, 190, 60), 5));
        p.drawPath(seat);
        p.setPen(QPen(leather.darker(130), 6));
        p.drawLine(QPointF(c.x(), c.y() + h * 0.15), QPointF(c.x(), c.y() + h * 0.4));
        p.setPen(QPen(metal, 6));
        p.drawEllipse(QPointF(c.x(), c.y() + h * 0.43), w * 0.05, h * 0.04);
    } else if (shape == QLatin1String("stirrup")) {
        QPainterPath loop;
        loop.moveTo(c.x() - w * 0.1, c.y() - h * 0.35);
        loop.lineTo(c.x() - w * 0.25, c.y() + h * 0.3);
        loop.lineTo(c.x() + w * 0.25, c.y() + h * 0.3);
        loop.lineTo(c.x() + w * 0.1, c.y() - h * 0.35);
        loop.closeSubpath();
        p.setPen(QPen(metal.darker(120), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(loop);
        p.setPen(QPen(leather, 12));
        p.drawLine(QPointF(c.x(), c.y() - h * 0.35), QPointF(c.x(), c.y() - h * 0.48));
        p.fillRect(QRectF(c.x() - w * 0.25, c.y() + h * 0.27, w * 0.5, h * 0.08), metal);
    } else if (shape == QLatin1String("horseshoe")) {
        const QRectF arc(c.x() - w * 0.3, c.y() - h * 0.35, w * 0.6, h * 0.7);
        p.setPen(QPen(metal.darker(110), 40, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 200 degrees and sweeping back 220 goes over the top to -20 and leaves the
        // lower 140 degrees open.
        p.drawArc(arc, 200 * 16, -220 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        // Nail holes in pairs mirrored about 90 degrees, such as 172 and 8. The radii 0.3 w and
        // 0.35 h are those of the arc, which puts the holes in the middle of the 40 wide stroke.
        // The sine is subtracted because y grows downwards.
        for (double degrees : {172.0, 145.0, 118.0, 62.0, 35.0, 8.0}) {
            const double a = qDegreesToRadians(degrees);
            p.drawEllipse(QPointF(c.x() + w * 0.3 * qCos(a), c.y() - h * 0.35 * qSin(a)), 5, 5);
        }
    } else if (shape == QLatin1String("whip")) {
        p.setPen(QPen(leather.darker(120), 14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - w * 0.35, c.y() + h * 0.35),
                   QPointF(c.x() - w * 0.05, c.y() - h * 0.05));
        QPainterPath lash;
        lash.moveTo(c.x() - w * 0.05, c.y() - h * 0.05);
        lash.cubicTo(c.x() + w * 0.2, c.y() - h * 0.4, c.x() + w * 0.4, c.y(), c.x() + w * 0.3,
                     c.y() + h * 0.3);
        p.setPen(QPen(leather, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(lash);
    } else if (shape == QLatin1String("bridle")) {
        p.setPen(QPen(leather, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QRectF(c.x() - w * 0.25, c.y() - h * 0.4, w * 0.5, h * 0.55));
        p.drawLine(QPointF(c.x() - w * 0.3, c.y() - h * 0.1),
                   QPointF(c.x() + w * 0.3, c.y() - h * 0.1));
        p.setPen(QPen(metal, 8));
        p.drawEllipse(QPointF(c.x() - w * 0.25, c.y() + h * 0.2), w * 0.06, w * 0.06);
        p.drawEllipse(QPointF(c.x() + w * 0.25, c.y() + h * 0.2), w * 0.06, w * 0.06);
        p.setPen(QPen(leather, 6));
        // Starting at nine o'clock and sweeping 180 degrees anticlockwise gives the lower half of
        // the ellipse, so the rein hangs down.
        p.drawArc(QRectF(c.x() - w * 0.4, c.y() + h * 0.1, w * 0.8, h * 0.4), 180 * 16, 180 * 16);
    } else if (shape == QLatin1String("hobble")) {
        // Two leather cuffs joined by a short chain.
        p.setPen(QPen(leather.darker(130), 4));
        p.setBrush(leather);
        for (int side : {-1, 1}) {
            const QRectF cuff(c.x() + side * w * 0.27 - w * 0.13, c.y() - h * 0.3, w * 0.26,
                              h * 0.6);
            p.drawRoundedRect(cuff, w * 0.1, w * 0.1);
            // The opening of the cuff is not cut out but painted over in an opaque cream. The
            // brush must return to leather afterwards, or the second cuff would be cream
            // throughout.
            p.setBrush(QColor(253, 246, 227));
            p.drawRoundedRect(cuff.adjusted(w * 0.05, h * 0.1, -w * 0.05, -h * 0.1), w * 0.05,
                              w * 0.05);
            p.setBrush(leather);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(metal.darker(120), 7));
        // The links stand 0.1 w apart with a half-width of 0.06 w, so neighbours overlap. The
        // outer ones reach 0.16 w from the centre, past the cuffs' inner edges at 0.14 w, which is
        // why the chain is drawn after the cuffs.
        for (int link = 0; link < 3; ++link)
            p.drawEllipse(QPointF(c.x() - w * 0.1 + link * w * 0.1, c.y()), w * 0.06, h * 0.04);
    } else if (shape == QLatin1String("post")) {  // the carved hitching post "сэргэ"
        const QRectF pillar(c.x() - w * 0.07, c.y() - h * 0.45, w * 0.14, h * 0.9);
        p.fillRect(pillar, QColor(150, 100, 60));
        p.setPen(QPen(QColor(90, 55, 30), 4));
        for (double y = pillar.top() + 20; y < pillar.bottom() - 10; y += 40)
            p.drawPath(
                motif(QStringLiteral("meander"), QRectF(c.x() - w * 0.05, y, w * 0.1, w * 0.1)));
        p.setBrush(QColor(230, 190, 60));
        p.drawEllipse(QPointF(c.x(), pillar.top()), w * 0.09, w * 0.09);
    } else {  // "pole": the lasso pole "уурга"
        p.setPen(QPen(QColor(150, 110, 60), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - w * 0.42, c.y() + h * 0.4),
                   QPointF(c.x() + w * 0.3, c.y() - h * 0.35));
        p.setPen(QPen(rope, 5));
        p.drawEllipse(QPointF(c.x() + w * 0.33, c.y() - h * 0.25), w * 0.1, h * 0.14);
    }
}

// Water, sky and yard paint the whole picture and return. Everything else, including "meadow" and
// a misspelt name, goes on to the landscape at the end, where "forest" changes the colour and
// "grass" brings the ground nearer.
void paintQuizBackdrop(QPainter& p, const QString& backdrop, int index) {
    const QRectF all(QPointF(0, 0), QSizeF(kPictureSize));
    if (backdrop == QLatin1String("water")) {
        QLinearGradient sea(0, 0, 0, kPictureSize.height());
        sea.setColorAt(0, QColor(120, 200, 235));
        sea.setColorAt(1, QColor(20, 70, 140));
        p.fillRect(all, sea);
        p.setPen(QPen(QColor(255, 255, 255, 90), 3));
        // The bubbles form a staircase of four heights from y 420 up to 270, and the index shifts
        // it so that neighbouring questions differ.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(80 + 90 * i, 420 - 50 * ((i + index) % 4)), 8, 8);
        p.fillRect(QRectF(0, 440, kPictureSize.width(), 40), QColor(200, 180, 120));
        return;
    }
    if (backdrop == QLatin1String("sky")) {
        paintSky(p, QColor(90, 160, 235), QColor(215, 235, 255), 1.0);
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(100 + 200 * i + 30 * (index % 3), 70 + 30 * (i % 2)), 60, 22);
        return;
    }
    if (backdrop == QLatin1String("yard")) {
        p.fillRect(all, QColor(235, 215, 175));
        p.setPen(QPen(QColor(190, 150, 100), 2));
        for (int y = 40; y < kPictureSize.height(); y += 40)
            p.drawLine(0, y, kPictureSize.width(), y);
        return;
    }
    const bool forest = backdrop == QLatin1String("forest");
    const bool close = backdrop == QLatin1String("grass");
    paintSky(p, QColor(130, 190, 240), QColor(230, 245, 255), 0.5);
    paintHills(p, forest ? QColor(60, 120, 60) : QColor(120, 180, 80), close ? 160 : 280,
               index + 11);
    if (close) {
        // One blade every 9 pixels, rooted at the bottom edge with its tip between y 340 and 420.
        // The sines only make lean and height uneven, without random numbers, so the grass is the
        // same in each picture.
        p.setPen(QPen(QColor(60, 140, 50), 3));
        for (int x = 0; x < kPictureSize.width(); x += 9)
            p.drawLine(QPointF(x, 480), QPointF(x + 6 * qSin(x), 380 + 40 * qSin(x * 0.37)));
    }
}

QImage paintItem(const GreetingsFolder& folder, const GreetingsItem& item, int index) {
    QImage image(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (folder.quiz) {
        paintQuizBackdrop(p, folder.style, index);
        const QRectF box(170, 90, 300, 300);
        // Only quizzes know the "shape:" prefix. Its six characters are cut off, so "shape:saddle"
        // reaches paintHarness as "saddle"; the half-transparent oval sets the gear off from the
        // backdrop.
        if (item.art.startsWith(QLatin1String("shape:"))) {
            p.setBrush(QColor(255, 255, 255, 150));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(120, 30, 400, 420));
            paintHarness(p, item.art.mid(6), QRectF(110, 40, 420, 400));
        } else {
            draw::drawEmoji(p, item.art, box);
        }
    } else if (folder.style == QLatin1String("pattern")) {
        paintPattern(p, folder, item, index);
    } else {
        // Any gallery style other than "pattern" ends here without an error, not just the default
        // "scene".
        paintScene(p, folder, item, index);
    }
    return image;
}

// Creates the folders on the way to the file first. A write that stores fewer bytes than given
// counts as a failure, just like a file that cannot be opened.
void writeFile(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw BuildError(QStringLiteral("cannot write %1").arg(file));
}

QByteArray linesInCodePage(const QStringList& lines, const QString& source) {
    // join puts line ends between the lines only, so one more is added for the last: two titles A
    // and B become A, CR LF, B, CR LF.
    return TextFiles::toCoursePage(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                   source);
}

}  // namespace

// Folders come back with those from the galleries.txt lists first. The head of a block decides its
// kind, not the file it stands in, so either list may hold both kinds. Paths are made relative to
// the source folder for use in error messages.
QList<GreetingsFolder> readGreetingsFolders(const QString& sourceDir) {
    QList<GreetingsFolder> folders;
    const QDir content(QDir(sourceDir).absolutePath());
    for (const QString& name : {QStringLiteral("galleries.txt"), QStringLiteral("quizzes.txt")}) {
        for (const QString& file : ContentBuilder::findLists(sourceDir, name)) {
            const QString shown = content.relativeFilePath(file);
            for (const SourceBlock& block : parseBlocks(readSource(file), shown)) {
                // This has to be checked before readFolder, which takes any head other than "quiz"
                // for a gallery.
                if (block.head != QLatin1String("gallery") && block.head != QLatin1String("quiz"))
                    throw SourceError(shown, block.line,
                                      QStringLiteral("expected 'gallery FOLDER' or 'quiz FOLDER'"));
                folders.append(readFolder(block, shown));
            }
        }
    }
    return folders;
}

QList<BuiltFile> buildGreetings(const BuildOptions& options) {
    QList<BuiltFile> built;
    const QDir out(options.outDir);
    // All lists are read before the loop starts, so a fault found while reading them stops the
    // build before a single picture is written. A failure inside the loop leaves the files written
    // up to then in place.
    for (const GreetingsFolder& folder : readGreetingsFolders(options.sourceDir)) {
        const QString base = QStringLiteral("images/amar/") + folder.folder + QLatin1Char('/');
        QStringList titles, entries;
        for (int i = 0; i < folder.items.size(); ++i) {
            const GreetingsItem& item = folder.items[i];
            // Files are numbered from 1 while painters and lists use the index from 0: the item at
            // index 2 becomes 3.jpg and its page id_3. Moving an item in the source therefore
            // renames its files and also changes how it is painted.
            const QString picture = base + QStringLiteral("%1.jpg").arg(i + 1);
            const QImage image = paintItem(folder, item, i);
            QDir().mkpath(QFileInfo(out.filePath(picture)).absolutePath());
            // JPEG has no transparency, so the alpha channel is dropped before saving at quality
            // 88.
            if (!image.convertToFormat(QImage::Format_RGB32).save(out.filePath(picture), "JPG", 88))
                throw BuildError(QStringLiteral("cannot write %1").arg(picture));
            titles.append(item.title);
            // Here the number is the index from 0, not the file number: the third item, titled
            // Horse, gives "Horse/2;" although its picture is 3.jpg.
            entries.append(QStringLiteral("%1/%2;").arg(item.title).arg(i));
            // Pages belong to items by position alone. Items beyond the last page get no text
            // file, and pages beyond the last item are not written.
            if (i < folder.pages.size()) {
                const QString page = base + QStringLiteral("id_%1").arg(i + 1);
                writeFile(
                    out.filePath(page),
                    linesInCodePage(folder.pages[i].split(QLatin1Char('\n')), folder.sourceFile));
                built.append({page, QStringLiteral("text page")});
            }
        }
        // Line n of id.txt is the title of picture n, so titles must be collected in the same
        // order as the pictures are numbered.
        writeFile(out.filePath(base + QStringLiteral("id.txt")),
                  linesInCodePage(titles, folder.sourceFile));
        // The pictures get no entries of their own in the result; they appear only as the count
        // given with id.txt.
        built.append({base + QStringLiteral("id.txt"),
                      QStringLiteral("%1 pictures").arg(folder.items.size())});
        if (folder.quiz) {
            writeFile(out.filePath(base + QStringLiteral("id2.txt")),
                      linesInCodePage(entries, folder.sourceFile));
            built.append({base + QStringLiteral("id2.txt"), QStringLiteral("quiz names")});
        }
    }
    return built;
}

// Describes the recordings without making them, and for quizzes only. The numbering must match
// buildGreetings: in folder y/2 the item at index 2 has the sound sound/amar/y/2/3.mp3 beside the
// picture images/amar/y/2/3.jpg.
QList<SoundDesc> greetingsSounds(const QList<GreetingsFolder>& folders) {
    QList<SoundDesc> sounds;
    for (const GreetingsFolder& folder : folders) {
        if (!folder.quiz) continue;
        for (int i = 0; i < folder.items.size(); ++i) {
            SoundDesc desc;
            desc.path = QStringLiteral("sound/amar/%1/%2.mp3").arg(folder.folder).arg(i + 1);
            desc.sourceFile = folder.sourceFile;
            // The line of the item itself, not of the block, so a message about a recording can
            // point to the title being spoken.
            desc.line = folder.items[i].line;
            desc.kind = SoundKind::Speech;
            desc.seconds = 2.5;
            desc.volume = 0.5;
            desc.text = folder.items[i].title;
            desc.voice = QStringLiteral("ru");
            sounds.append(desc);
        }
    }
    return sounds;
}

}  // namespace tavolin::contentbuild
