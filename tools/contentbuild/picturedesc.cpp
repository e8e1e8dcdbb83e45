/*
 * Turns one "picture" block of a source list into a checked PictureDesc. readPictureDesc() leads:
 * it hands a shared BlockReader to small readers, each of which takes its own keys, fills in
 * defaults and reports bad values through the reader with their place in the source. The kind has
 * to be known before the colours, because it decides their defaults. Keys are asked for even when
 * absent, since asking marks them as read, and finish() closes the block after the last one.
 * expandVariants() later turns the "also" lines of a description into pictures of their own.
 */
#include "picturedesc.h"

#include <QRegularExpression>

#include "sketchpainter.h"

namespace tavolin::contentbuild {

namespace {

// "\n" in a caption starts a new line.
QString unescape(const QString& text) {
    // replace() changes the string in place, so it works on a copy. The two typed characters
    // backslash and n become one line break: "Hello\nWorld" shrinks from 12 characters to 11.
    QString out = text;
    return out.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// defaultsFor() fills this by position, so the order of the fields matters: swapping two would
// silently swap the colours of each kind.
struct Defaults {
    QColor colour;
    QColor accent;
    QColor backdrop;
};

Defaults defaultsFor(PictureKind kind) {
    switch (kind) {
        case PictureKind::Button:
            return {QColor(0x3b, 0x9a, 0xd9), QColor(0xff, 0xd5, 0x4f), QColor(0xf4, 0xec, 0xd8)};
        case PictureKind::Glyph:
            return {QColor(0x43, 0xa0, 0x47), QColor(0xff, 0xff, 0xff), QColor(0xec, 0xe9, 0xe0)};
        case PictureKind::Dialog:
            return {QColor(0x2e, 0x6d, 0xb4), QColor(0xfb, 0xf3, 0xde), QColor(0xe0, 0xe0, 0xe0)};
        case PictureKind::Panel:
            return {QColor(0x2e, 0x7d, 0x32), QColor(0xff, 0xfd, 0xf5), QColor(0xf4, 0xec, 0xd8)};
        case PictureKind::Area:
            return {QColor(0x1e, 0x63, 0xb5), QColor(0xff, 0xd5, 0x4f), QColor(0xf4, 0xec, 0xd8)};
        case PictureKind::Portrait:
            return {QColor(0x4f, 0x8f, 0xc0), QColor(0xfd, 0xf5, 0xe6), QColor(0xff, 0xff, 0xff)};
        // These kinds share the general colours returned below the switch. They are listed instead
        // of using a default branch, so that a compiler can warn when a new kind is not handled.
        case PictureKind::Scene:
        case PictureKind::Background:
        case PictureKind::Board:
        case PictureKind::Sketch:
            break;
    }
    return {QColor(0x87, 0xce, 0xeb), QColor(0xfd, 0xf5, 0xe6), QColor(0xff, 0xff, 0xff)};
}

// The function ends on fail() without a return value, so it relies on fail() throwing. The name is
// lower-cased before it is compared, so "Button" and "button" are the same kind.
PictureKind readKind(BlockReader& reader) {
    const QString kind = reader.required(QStringLiteral("kind")).toLower();
    if (kind == QLatin1String("background")) return PictureKind::Background;
    if (kind == QLatin1String("button")) return PictureKind::Button;
    if (kind == QLatin1String("glyph")) return PictureKind::Glyph;
    if (kind == QLatin1String("dialog")) return PictureKind::Dialog;
    if (kind == QLatin1String("scene")) return PictureKind::Scene;
    if (kind == QLatin1String("area")) return PictureKind::Area;
    if (kind == QLatin1String("board")) return PictureKind::Board;
    if (kind == QLatin1String("panel")) return PictureKind::Panel;
    if (kind == QLatin1String("portrait")) return PictureKind::Portrait;
    if (kind == QLatin1String("sketch")) return PictureKind::Sketch;
    reader.fail(QStringLiteral("kind"),
                QStringLiteral("unknown kind '%1' (background, button, glyph, dialog, scene, "
                               "area, board, panel, portrait, sketch)")
                    .arg(kind));
}

// Gives nullopt instead of failing, because only readVariants() knows which of several "also"
// lines is at fault. The names here and in readLook() have to be kept the same.
std::optional<ButtonLook> lookFromName(const QString& name) {
    const QString look = name.toLower();
    if (look == QLatin1String("normal")) return ButtonLook::Normal;
    if (look == QLatin1String("down")) return ButtonLook::Down;
    if (look == QLatin1String("disabled")) return ButtonLook::Disabled;
    if (look == QLatin1String("hover")) return ButtonLook::Hover;
    if (look == QLatin1String("chosen")) return ButtonLook::Chosen;
    if (look == QLatin1String("grey")) return ButtonLook::Grey;
    return std::nullopt;
}

ButtonLook readLook(BlockReader& reader) {
    const QString look = reader.value(QStringLiteral("look"), QStringLiteral("normal")).toLower();
    if (look == QLatin1String("normal")) return ButtonLook::Normal;
    if (look == QLatin1String("down")) return ButtonLook::Down;
    if (look == QLatin1String("disabled")) return ButtonLook::Disabled;
    if (look == QLatin1String("hover")) return ButtonLook::Hover;
    if (look == QLatin1String("chosen")) return ButtonLook::Chosen;
    if (look == QLatin1String("grey")) return ButtonLook::Grey;
    reader.fail(QStringLiteral("look"),
                QStringLiteral("unknown look '%1' (normal, down, disabled, hover, chosen, grey)")
                    .arg(look));
}

QSize readSize(BlockReader& reader) {
    const QString text = reader.required(QStringLiteral("size"));
    // "640x480", "640 X 480" and "640×480" all match. Four digits at most keep toInt() far from
    // overflow.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})\\s*[xX×]\\s*(\\d{1,4})$"));
    const auto match = form.match(text);
    const QSize size =
        match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    // A text that does not match leaves a default QSize, which is -1 by -1, so this one test
    // catches bad forms as well as "0x20" and "5000x20".
    if (size.width() < 1 || size.height() < 1 || size.width() > 4000 || size.height() > 4000) {
        reader.fail(QStringLiteral("size"),
                    QStringLiteral("size '%1' is not WIDTHxHEIGHT in pixels (1..4000)").arg(text));
    }
    return size;
}

// Accepts "#rrggbb" as well as colour names such as "red". Anything else gives an invalid colour,
// not an error, so callers have to test isValid().
QColor parseColour(const QString& text) {
    return QColor::fromString(text.trimmed());
}

// The fallback serves only when the key is absent. A key that is present with an unreadable value
// is an error, so a typing mistake does not quietly turn into the default colour.
QColor readColour(BlockReader& reader, const QString& key, const QColor& fallback) {
    if (!reader.has(key)) {
        reader.value(key);  // marks the key as read
        return fallback;
    }
    const QString text = reader.value(key);
    const QColor colour = parseColour(text);
    if (!colour.isValid()) {
        reader.fail(key,
                    QStringLiteral("'%1' is not a colour (#rrggbb or a colour name)").arg(text));
    }
    return colour;
}

// `key` serves only the error message; `text` may be just a part of the key's value, as for a
// backdrop. Each coordinate has up to four digits and may be negative, for a point left of or
// above the origin.
QPoint readPoint(BlockReader& reader, const QString& key, const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(-?\\d{1,4})\\s*,\\s*(-?\\d{1,4})$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        reader.fail(key, QStringLiteral("'%1' is not a point X,Y").arg(text));
    }
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// A value is tried as a colour first and only then as a picture with an offset. With a picture,
// desc.backdrop keeps the default colour of the kind, which readPictureDesc() has to set before
// this call.
void readBackdrop(BlockReader& reader, PictureDesc& desc) {
    const QString key = QStringLiteral("backdrop");
    if (!reader.has(key)) {
        reader.value(key);
        return;
    }
    const QString text = reader.value(key);
    const QColor colour = parseColour(text);
    if (colour.isValid()) {
        desc.backdrop = colour;
        return;
    }
    // "images/first/start.bmp 759,560"
    const qsizetype gap = text.lastIndexOf(QLatin1Char(' '));
    if (gap < 0) {
        reader.fail(
            key, QStringLiteral("backdrop '%1' is neither a colour nor 'PICTURE X,Y'").arg(text));
    }
    // The split is at the last blank, so the path itself may hold blanks, but the point may not:
    // "a b.bmp 759,560" gives "a b.bmp" and (759, 560), while in "759, 560" only "560" would reach
    // readPoint() and be refused.
    desc.backdropPicture =
        BackdropPicture{text.left(gap).trimmed(), readPoint(reader, key, text.mid(gap + 1))};
}

QList<Decor> readDecor(BlockReader& reader) {
    QList<Decor> decor;
    const QString key = QStringLiteral("decor");
    for (const SourceField& field : reader.all(key)) {
        // "🐎 120,450 48"
        const QStringList parts = field.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // sizeOk first says whether there are three parts and then, through toInt(), whether the
        // third is a number. Tested first below, it also keeps parts[1] from being touched when
        // the line is too short.
        bool sizeOk = parts.size() == 3;
        const int size = sizeOk ? parts[2].toInt(&sizeOk) : 0;
        static const QRegularExpression point(QStringLiteral("^-?\\d{1,4},-?\\d{1,4}$"));
        if (!sizeOk || size < 4 || size > 1000 || !point.match(parts[1]).hasMatch()) {
            reader.failAtLine(
                field.line, QStringLiteral("decor '%1' is not 'EMOJI X,Y SIZE'").arg(field.value));
        }
        const QStringList xy = parts[1].split(QLatin1Char(','));
        // The line "🐎 120,450 48" arrives here as a horse centred on (120, 450) and 48 pixels
        // high.
        decor.append(Decor{parts[0], QPoint(xy[0].toInt(), xy[1].toInt()), size});
    }
    return decor;
}

// "X,Y,W,H" at the start of `parts`.
std::optional<QRectF> parseRect(const QString& text) {
    // X and Y may be negative, so that an element can start outside the picture; W and H may not.
    // No blanks are allowed, because readElements() has already split the value at blanks:
    // "10,-5,200,30" is one part.
    static const QRegularExpression form(
        QStringLiteral("^(-?\\d{1,4}),(-?\\d{1,4}),(\\d{1,4}),(\\d{1,4})$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return QRectF(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                  match.captured(4).toInt());
}

// label X,Y,W,H [left|right|centre] [SIZE] [#colour] TEXT
Element readLabel(BlockReader& reader, const SourceField& field, QStringList parts) {
    // `parts` is what follows the rectangle. The options are taken off its front in a fixed order,
    // and whatever is left is the text: "left 18 #ff0000 Your name" gives left, 18 pixels, red and
    // "Your name". A text that itself starts with such a word or number loses it to the option.
    Element e;
    e.type = Element::Type::Label;
    static const QRegularExpression number(QStringLiteral("^\\d{1,3}$"));
    if (!parts.isEmpty() && QStringList({"left", "right", "centre", "center"}).contains(parts[0])) {
        const QString a = parts.takeFirst();
        // Only the horizontal place can be chosen; the text stays centred vertically. Without a
        // word here the element's default, centred both ways, remains.
        e.align = Qt::AlignVCenter | (a == QLatin1String("left")    ? Qt::AlignLeft
                                      : a == QLatin1String("right") ? Qt::AlignRight
                                                                    : Qt::AlignHCenter);
    }
    if (!parts.isEmpty() && number.match(parts[0]).hasMatch())
        e.textSize = parts.takeFirst().toInt();
    // Only the "#" form is taken as a colour here; a colour name such as "red" counts as the first
    // word of the text.
    if (!parts.isEmpty() && parts[0].startsWith(QLatin1Char('#'))) {
        e.colour = parseColour(parts.takeFirst());
        if (!e.colour.isValid())
            reader.failAtLine(field.line, QStringLiteral("'%1' has a bad colour").arg(field.value));
    }
    // The value was split with empty parts skipped, so a run of blanks inside the text comes back
    // as a single blank.
    e.text = unescape(parts.join(QLatin1Char(' ')));
    if (e.text.isEmpty())
        reader.failAtLine(field.line, QStringLiteral("label '%1' has no text").arg(field.value));
    return e;
}

QList<Element> readElements(BlockReader& reader) {
    QList<Element> elements;
    // The list comes out grouped by key, not in source order: boxes, then fields, labels and
    // marks. A label written above a box in the source still follows it in the list.
    for (const QString& key : {QStringLiteral("box"), QStringLiteral("field"),
                               QStringLiteral("label"), QStringLiteral("mark")}) {
        for (const SourceField& field : reader.all(key)) {
            QStringList parts = field.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // takeFirst() removes the rectangle, so the branches below see only what comes after
            // it. The isEmpty() test is needed because takeFirst() must not be called on an empty
            // list.
            const auto rect = parts.isEmpty() ? std::nullopt : parseRect(parts.takeFirst());
            if (!rect) {
                reader.failAtLine(
                    field.line,
                    QStringLiteral("%1 '%2' does not start with X,Y,W,H").arg(key, field.value));
            }
            Element e;
            if (key == QLatin1String("label")) {
                e = readLabel(reader, field, parts);
            } else if (key == QLatin1String("box")) {
                e.type = Element::Type::Box;
                // A box without a colour is white with an alpha of 200 out of 255, so what lies
                // under it still shows faintly.
                e.colour = parts.isEmpty() ? QColor(255, 255, 255, 200) : parseColour(parts[0]);
                if (!e.colour.isValid() || parts.size() > 1) {
                    reader.failAtLine(
                        field.line,
                        QStringLiteral("box '%1' is not 'X,Y,W,H [COLOUR]'").arg(field.value));
                }
            } else if (key == QLatin1String("field")) {
                e.type = Element::Type::Field;
            } else {
                e.type = Element::Type::Mark;
                e.text = parts.join(QLatin1Char(' '));
                if (e.text.isEmpty())
                    reader.failAtLine(field.line,
                                      QStringLiteral("mark '%1' has no icon").arg(field.value));
                // Six is the length of "shape:". An unknown shape is refused here, with its source
                // line at hand, while other text is taken as it stands.
                if (e.text.startsWith(QLatin1String("shape:")) &&
                    !knownShapes().contains(e.text.mid(6)))
                    reader.failAtLine(field.line,
                                      QStringLiteral("unknown shape '%1'").arg(e.text.mid(6)));
            }
            // Set after the branches, because a label replaces the whole element with the one
            // readLabel() returns, which has no rectangle yet.
            e.rect = *rect;
            elements.append(e);
        }
    }
    return elements;
}

QList<LookVariant> readVariants(BlockReader& reader) {
    QList<LookVariant> variants;
    for (const SourceField& field : reader.all(QStringLiteral("also"))) {
        // "down images/wnd/btn1_3.bmp"; the path may hold blanks ("Episode I/help_clik.bmp").
        const QString value = field.value.trimmed();
        // Split at the first blank, because a look is one word and the rest is the path: "down
        // Episode I/help.bmp" gives "down" and "Episode I/help.bmp". This is the reverse of
        // readBackdrop(), where the path comes first.
        const qsizetype gap = value.indexOf(QLatin1Char(' '));
        const QStringList parts = gap < 0
                                      ? QStringList{value}
                                      : QStringList{value.left(gap), value.mid(gap + 1).trimmed()};
        const auto look = parts.size() == 2 ? lookFromName(parts[0]) : std::nullopt;
        if (!look) {
            reader.failAtLine(field.line,
                              QStringLiteral("also '%1' is not 'LOOK PATH' (normal, down, "
                                             "disabled, hover, chosen, grey)")
                                  .arg(field.value));
        }
        // The path goes through the same check as the main one, so a variant cannot be written
        // outside the program folder either.
        if (const QString problem = outputPathProblem(parts[1]); !problem.isEmpty())
            reader.failAtLine(field.line, problem);
        variants.append({*look, parts[1], field.line});
    }
    return variants;
}

// The default is the text "0", so a missing key passes through the same checks as a written one.
// toInt() takes only a whole number, so "12px" is refused.
int readTextSize(BlockReader& reader) {
    const QString text = reader.value(QStringLiteral("text-size"), QStringLiteral("0"));
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 0 || size > 400) {
        reader.fail(QStringLiteral("text-size"),
                    QStringLiteral("text-size '%1' is not a pixel size (0..400)").arg(text));
    }
    return size;
}

// A missing key gives an empty icon, which is allowed. Only names after "shape:" are checked
// against knownShapes(); an emoji is passed on unchecked.
QString readIcon(BlockReader& reader) {
    const QString icon = reader.value(QStringLiteral("icon"));
    if (icon.startsWith(QLatin1String("shape:"))) {
        const QString shape = icon.mid(6);
        if (!knownShapes().contains(shape)) {
            reader.fail(QStringLiteral("icon"),
                        QStringLiteral("unknown shape '%1' (%2)")
                            .arg(shape, knownShapes().join(QStringLiteral(", "))));
        }
    }
    return icon;
}

}  // namespace

// Both readIcon() and the "mark" elements accept exactly these names, and the icon's error message
// lists them.
QStringList knownShapes() {
    return {QStringLiteral("play"),  QStringLiteral("pause"), QStringLiteral("stop"),
            QStringLiteral("check"), QStringLiteral("cross"), QStringLiteral("door"),
            QStringLiteral("close")};
}

QList<PictureDesc> expandVariants(const PictureDesc& desc) {
    QList<PictureDesc> all{desc};
    // Cleared before the loop copies this first entry, so no result carries variants and expanding
    // one again adds nothing. The loop reads desc.variants, which is untouched because the list
    // holds a copy.
    all.first().variants.clear();
    for (const LookVariant& variant : desc.variants) {
        // A variant differs from the main picture only in path, look and source line; size,
        // colours, text and elements are shared. Two "also" lines therefore give three pictures,
        // the main one first.
        PictureDesc copy = all.first();
        copy.path = variant.path;
        copy.look = variant.look;
        copy.line = variant.line;
        all.append(copy);
    }
    return all;
}

QString outputPathProblem(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("the output path is empty");
    // A colon is refused anywhere in the path, which rules out drive letters such as "C:" on any
    // platform.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':'))) {
        return QStringLiteral("the output path '%1' must be relative to the program folder")
            .arg(path);
    }
    // Course paths may use either slash, so both are made alike before splitting; otherwise
    // "images\..\x.bmp" would pass as a single name.
    const QStringList parts =
        QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    // Whole parts are compared, so a name like "a..b.bmp" is fine. An empty part comes from a
    // doubled or trailing slash: "images//a.bmp" splits into "images", "" and "a.bmp" and is
    // refused.
    if (parts.contains(QStringLiteral("..")) || parts.contains(QString())) {
        return QStringLiteral("the output path '%1' must stay inside the program folder").arg(path);
    }
    return {};
}

// Members are filled in the order of the calls, and the first fault ends the reading with an
// exception, so a caller never gets a half-read description.
PictureDesc readPictureDesc(const SourceBlock& block, const QString& fileName) {
    BlockReader reader(block, fileName);
    PictureDesc desc;
    desc.path = block.argument;
    desc.sourceFile = fileName;
    desc.line = block.line;
    if (const QString problem = outputPathProblem(desc.path); !problem.isEmpty()) {
        reader.failAtHead(problem);
    }
    // Takes what follows the last dot, so "images/START.BMP" gives "bmp". Without a dot the whole
    // path comes back, which is not in the list and is refused too.
    const QString ext = desc.path.section(QLatin1Char('.'), -1).toLower();
    if (!QStringList{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                     QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("cur")}
             .contains(ext)) {
        reader.failAtHead(QStringLiteral("'%1' must end in .bmp, .jpg, .jpeg, .png, .gif or .cur")
                              .arg(desc.path));
    }
    desc.size = readSize(reader);
    desc.kind = readKind(reader);
    desc.look = readLook(reader);
    const Defaults defaults = defaultsFor(desc.kind);
    desc.colour = readColour(reader, QStringLiteral("colour"), defaults.colour);
    desc.accent = readColour(reader, QStringLiteral("accent"), defaults.accent);
    desc.backdrop = defaults.backdrop;
    readBackdrop(reader, desc);
    desc.icon = readIcon(reader);
    desc.caption = unescape(reader.value(QStringLiteral("caption")));
    desc.title = unescape(reader.value(QStringLiteral("title")));
    desc.textSize = readTextSize(reader);
    desc.decor = readDecor(reader);
    desc.elements = readElements(reader);
    desc.variants = readVariants(reader);
    if (reader.has(QStringLiteral("spot")))
        desc.spot = readPoint(reader, QStringLiteral("spot"), reader.value(QStringLiteral("spot")));
    else
        reader.value(QStringLiteral("spot"));
    // Read for each kind but checked only for a sketch, where isSketchSubject() also supplies the
    // reason that goes into the error.
    desc.subject = reader.value(QStringLiteral("subject"));
    if (desc.kind == PictureKind::Sketch) {
        QString why;
        if (!isSketchSubject(desc.subject, &why)) reader.fail(QStringLiteral("subject"), why);
    }
    // Compared as written, unlike kind and look, so "Round" is refused.
    const QString form = reader.value(QStringLiteral("form"), QStringLiteral("rounded"));
    if (form != QLatin1String("rounded") && form != QLatin1String("round"))
        reader.fail(QStringLiteral("form"),
                    QStringLiteral("unknown form '%1' (rounded, round)").arg(form));
    desc.round = form == QLatin1String("round");
    // Has to stay after the last key is read; a new key belongs above this line.
    reader.finish();
    return desc;
}

}  // namespace tavolin::contentbuild
