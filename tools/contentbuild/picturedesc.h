#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

#include "sourcefile.h"

namespace tavolin::contentbuild {

enum class PictureKind {
    Background,
    Button,
    Glyph,
    Dialog,
    Scene,
    Area,
    Board,
    Panel,
    Portrait,
    Sketch
};
// Grey: the finished picture in shades of grey (any kind).
enum class ButtonLook { Normal, Down, Disabled, Hover, Chosen, Grey };

// A picture drawn behind another one: the part of an earlier picture of the
// list at `offset`, so that a button's corners blend into the screen under it.
struct BackdropPicture {
    QString path;
    QPoint offset;
};

// An emoji placed on a scene: centre and height in pixels.
struct Decor {
    QString emoji;
    QPoint centre;
    int size = 32;
};

// Something drawn on top of any picture at a place of its own (the labels
// beside a screen's edit boxes, the beds under them, cards, marks).
struct Element {
    enum class Type { Box, Field, Label, Mark };
    Type type = Type::Box;
    QRectF rect;
    QColor colour;  // Box: fill; Label: text (invalid: by the picture)
    QString text;   // Label: the text; Mark: the icon
    Qt::Alignment align = Qt::AlignCenter;
    int textSize = 0;
};

// The same picture in another look, written to a file of its own.
struct LookVariant {
    ButtonLook look = ButtonLook::Normal;
    QString path;
    int line = 0;
};

struct PictureDesc {
    QString path;  // output path inside the program folder, course spelling
    QString sourceFile;
    int line = 0;
    QSize size;
    PictureKind kind = PictureKind::Background;
    ButtonLook look = ButtonLook::Normal;
    QColor colour;
    QColor accent;
    QColor backdrop;
    std::optional<BackdropPicture> backdropPicture;
    QString icon;  // emoji text, or "shape:NAME" for a drawn shape
    QString caption;
    QString title;
    int textSize = 0;  // pixels; 0 picks a size that fits
    QList<Decor> decor;
    QList<Element> elements;
    std::optional<QPoint> spot;  // where an area's sign stands; a sketch's part to cut out
    QString subject;             // what a sketch draws (see sketchpainter.h)
    bool round = false;          // a round button instead of a rounded box
    QList<LookVariant> variants;
};

// The picture and its variants ("also" lines), each as a picture of its own.
QList<PictureDesc> expandVariants(const PictureDesc& desc);

// Reads a "picture" block; throws SourceError naming the faulty line.
PictureDesc readPictureDesc(const SourceBlock& block, const QString& fileName);

// The drawn shapes an icon may name ("shape:play", ...).
QStringList knownShapes();

// Checks an output path: relative, inside the program folder, no "..".
// Returns an empty string when it is fine, else why not.
QString outputPathProblem(const QString& path);

}  // namespace tavolin::contentbuild
