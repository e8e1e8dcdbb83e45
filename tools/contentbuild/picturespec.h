#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

#include "sourcefile.h"

namespace tavolin::contentbuild {

enum class PictureKind { Background, Button, Glyph, Dialog, Scene };
enum class ButtonLook { Normal, Down, Disabled, Hover, Chosen };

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

struct PictureSpec {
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
};

// Reads a "picture" block; throws SourceError naming the faulty line.
PictureSpec readPictureSpec(const SourceBlock& block, const QString& fileName);

// The drawn shapes an icon may name ("shape:play", ...).
QStringList knownShapes();

// Checks an output path: relative, inside the program folder, no "..".
// Returns an empty string when it is fine, else why not.
QString outputPathProblem(const QString& path);

}  // namespace tavolin::contentbuild
