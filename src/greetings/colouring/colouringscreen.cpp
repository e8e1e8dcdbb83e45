/*
 * Lets a pupil fill regions of four season outlines with palette colours and save the result.
 * ColouringScreen owns the ColouringPictures, which hold the drawings, the current season and the
 * brush; the surface keeps a reference to them, paints the current drawing and turns mouse input
 * into fills. Swatches set the brush, and season buttons switch the drawing. A season must be
 * shown before anything paints, and leave() gives back what the constructor took from the shell.
 */
#include "greetings/colouring/colouringscreen.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include "greetings/colouring/cursorfile.h"
#include "greetings/colouring/palette.h"
#include "greetings/games/gameframe.h"
#include "greetings/games/gamesound.h"
#include "platform/contentpaths.h"
#include "platform/pictures.h"
#include "platform/safewrite.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {
namespace {

QString folderFile(const QString& name) {
    return QLatin1String(ColouringScreen::kFolder) + name;
}

QImage loadOutline(int season) {
    const QString file = contentFile(folderFile(QStringLiteral("%1.bmp").arg(season)));
    // A null image tells ColouringPictures that the outline file is missing, so an absent file
    // needs no separate path.
    return file.isEmpty() ? QImage() : QImage(file);
}

QString seasonButtonPicture(int season, bool current) {
    return folderFile(current ? QStringLiteral("b%1.bmp").arg(season)
                              : QStringLiteral("b%1_1.bmp").arg(season));
}

QString introSound(int season) {
    return QStringLiteral("./sound/games/p1/vg%1.mp3").arg(season);
}

}  // namespace

// ---------------------------------------------------------------- swatch

ColourSwatch::ColourSwatch(QWidget* parent, int number, QRgb colour, const QString& name)
    : ActivePicture(parent) {
    setTag(number);
    setToolTip(name);
    setObjectName(QStringLiteral("swatch%1").arg(number));
    QPixmap square(20, 20);
    square.fill(QColor(colour));
    QPainter painter(&square);
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past its width and height, so 19 puts the
    // edge on the last pixels of the 20 by 20 square.
    painter.drawRect(0, 0, 19, 19);
    // Painting has to end before the pixmap is handed on, as a pixmap should not be copied while a
    // painter is active on it.
    painter.end();
    setPicture(square, QString());
}

// The first click of the pair has already arrived as an ordinary press, so a double click both
// chooses the colour and says its name.
void ColourSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    event->accept();
}

// ---------------------------------------------------------------- surface

ColouringSurface::ColouringSurface(QWidget* parent, const QPixmap& background,
                                   ColouringPictures& pictures)
    : QWidget(parent), background_(background), pictures_(pictures) {
    setObjectName(QStringLiteral("colouringSurface"));
    setGeometry(0, 0, 800, 600);
    // Qt no longer clears the widget before painting, so paintEvent has to cover the whole surface
    // itself; that is why a missing background is replaced by a plain fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColouringSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isNull())
        painter.fillRect(rect(), QColor(0x80, 0xcb, 0xc4));
    else
        painter.drawPixmap(0, 0, background_);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The frame lies just outside the picture: its lines run at x 74 and 715 and y 99 and 580,
    // while the picture covers 75 to 714 and 100 to 579.
    painter.drawRect(kArea.adjusted(-1, -1, 0, 0));
    painter.drawImage(kArea.topLeft(), pictures_.drawing());
}

void ColouringSurface::mousePressEvent(QMouseEvent* event) {
    fillAt(event);
}

// Without mouse tracking, moves arrive only while a button is held, so this handles drags. Each
// move tries a fill at the new point.
void ColouringSurface::mouseMoveEvent(QMouseEvent* event) {
    fillAt(event);
}

// Reads buttons(), the buttons held down, because button() is empty for a move event and drags
// would then paint nothing.
void ColouringSurface::fillAt(QMouseEvent* event) {
    // Only the left button, with no key held: a right click or a click with
    // Shift or Ctrl paints nothing.
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) return;
    const QPoint at = event->position().toPoint();
    // The comparisons are strict on all sides, so accepted points run from 76 to 714 across and
    // 101 to 579 down. After the corner is subtracted, (76, 101) becomes (1, 1) in the drawing.
    const bool inside = at.x() > kArea.left() && at.x() < kArea.left() + kArea.width() &&
                        at.y() > kArea.top() && at.y() < kArea.top() + kArea.height();
    if (!inside) return;
    // A fill that changed no pixels, such as one on the outline, causes no repaint.
    if (pictures_.fillAt(at - kArea.topLeft()) > 0) update(kArea);
}

// ---------------------------------------------------------------- screen

ColouringScreen::ColouringScreen(MainWindow* form, GameFrame* frame)
    : ScreenObject(form), frame_(frame), pictures_(loadOutline) {
    if (form_->Image1) form_->Image1->hide();
    playGameSound(introSound(1));
    // Must come before the surface exists: drawing() indexes by season_ - 1, and season_ is 0
    // until the first show.
    pictures_.show(1);
    surface_ = new ColouringSurface(
        canvas(), loadPicture(folderFile(QStringLiteral("start_1.bmp"))), pictures_);
    own(surface_);
    surface_->show();
    // The surface covers the full 800 by 600, so it is raised before the swatches and buttons are
    // made; children created later stack above it. The frame's own buttons already exist and are
    // brought forward at the end.
    surface_->raise();
    createSwatches();
    createButtons();
    setPointer();
    if (frame_) frame_->bringButtonsToFront();
}

ColouringScreen::~ColouringScreen() {
    // The frame may have called leave() already; the left_ flag makes this second call do nothing.
    leave();
}

void ColouringScreen::createSwatches() {
    const QVector<PaletteColour>& palette = colouringPalette();
    // Colour numbers start at 1 and double as the sound file's number, while the palette list
    // starts at 0. Swatch 1 sits at y 125 and swatch 18 at y 550.
    for (int k = 1; k <= palette.size(); ++k) {
        auto* swatch = new ColourSwatch(canvas(), k, palette[k - 1].rgb, palette[k - 1].name);
        own(swatch);
        swatch->setGeometry(40, 100 + 25 * k, 20, 20);
        connect(swatch, &ActivePicture::pressed, this, [this, k] { chooseColour(k); });
        connect(swatch, &ColourSwatch::doubleClicked, this, [this, k] { sayColour(k); });
        swatch->show();
    }
}

void ColouringScreen::createButtons() {
    for (int n = 1; n <= ColouringPictures::kSeasons; ++n) {
        auto* button = make<ActivePicture>();
        button->setObjectName(QStringLiteral("season%1").arg(n));
        button->setTag(n);
        button->setToolTip(seasonName(n));
        button->setGeometry(725, 30 + 70 * n, 59, 59);
        // Season 1 starts with the current look, matching the season the constructor has already
        // shown.
        button->load(seasonButtonPicture(n, n == 1));
        connect(button, &ActivePicture::pressed, this, [this, n] { showSeason(n); });
        button->show();
        seasonButtons_.append(button);
    }
    saveButton_ = make<PictureButton>();
    saveButton_->setObjectName(QStringLiteral("save"));
    saveButton_->setToolTip(QStringLiteral("Хадагалха"));
    saveButton_->setGeometry(732, 380, 49, 59);
    saveButton_->setLooks(folderFile(QStringLiteral("b5_1.bmp")),
                          folderFile(QStringLiteral("b5_2.bmp")));
    saveButton_->setFallbackText(QStringLiteral("Хадагалха"));
    connect(saveButton_, &PictureButton::released, this, [this] { save(); });
    saveButton_->show();
    eraseButton_ = make<PictureButton>();
    eraseButton_->setObjectName(QStringLiteral("erase"));
    eraseButton_->setToolTip(QStringLiteral("Арилгаха"));
    eraseButton_->setGeometry(735, 460, 48, 49);
    eraseButton_->setLooks(folderFile(QStringLiteral("b6_1.jpg")),
                           folderFile(QStringLiteral("b6_2.jpg")));
    eraseButton_->setFallbackText(QStringLiteral("Арилгаха"));
    connect(eraseButton_, &PictureButton::released, this, [this] { erase(); });
    eraseButton_->show();
}

void ColouringScreen::setPointer() {
    const QString file = contentFile(folderFile(QStringLiteral("burcur.cur")));
    // A missing or unreadable cursor file simply leaves the ordinary pointer.
    if (file.isEmpty()) return;
    if (const std::optional<QCursor> cursor = readCursorFile(file)) canvas()->setCursor(*cursor);
}

void ColouringScreen::chooseColour(int number) {
    const QVector<PaletteColour>& palette = colouringPalette();
    // A number outside the palette leaves the brush as it was.
    if (number >= 1 && number <= palette.size()) pictures_.setBrush(palette[number - 1].rgb);
}

void ColouringScreen::sayColour(int number) {
    playGameSound(QStringLiteral("./sound/games/p1/%1.mp3").arg(number));
}

void ColouringScreen::showSeason(int season) {
    if (season < 1 || season > seasonButtons_.size()) return;
    // The old button is reset before show() changes season(). If the pupil picks the season
    // already shown, the next line puts its current look back.
    seasonButtons_[pictures_.season() - 1]->load(seasonButtonPicture(pictures_.season(), false));
    seasonButtons_[season - 1]->load(seasonButtonPicture(season, true));
    stopGameSound();
    // The introduction plays only on a season's first visit; later visits just silence whatever
    // was playing.
    if (pictures_.show(season)) playGameSound(introSound(season));
    surface_->update();
}

bool ColouringScreen::erase() {
    // Any answer but 1 keeps the drawing and returns false.
    if (ShowMsgWnd(QStringLiteral("Шэрдэһэнээ арилгахаяа һанана гүш?"), QString(), 3) != 1)
        return false;
    pictures_.erase();
    surface_->update();
    return true;
}

QString ColouringScreen::defaultAsk() const {
    QFileDialog dialog(canvas(), QStringLiteral("Хадагалха"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Зураг (*.bmp *.png)")});
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setDirectory(QDir::homePath());
    // Set after the folder, so the suggested name, the season's own, is offered inside the home
    // folder.
    dialog.selectFile(QStringLiteral("%1.bmp").arg(seasonName(pictures_.season())));
    // An empty name means the pupil cancelled, and save() then stops without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString ColouringScreen::saveTo(QString fileName, QString* error) const {
    // A name with another ending keeps it and gains .bmp: "sea.jpg" becomes "sea.jpg.bmp", while
    // "sea.PNG" stays as it is and is written as PNG.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp"))
        fileName += QStringLiteral(".bmp");
    const char* format =
        fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is encoded in memory first, and the conditions run in order, so the file is not
    // touched unless encoding succeeded.
    if (!buffer.open(QIODevice::WriteOnly) || !pictures_.drawing().save(&buffer, format) ||
        !writeFileSafely(fileName, bytes, error))
        return {};
    return fileName;
}

void ColouringScreen::save() {
    // An asker set through setFileNameAsker replaces the dialog entirely.
    const QString fileName = askFileName_ ? askFileName_() : defaultAsk();
    if (fileName.isEmpty()) return;
    surface_->update();
    QString error;
    if (saveTo(fileName, &error).isEmpty()) {
        ShowMsgWnd(QStringLiteral("Зураг хадагалагдаагүй. %1 Ондоо һан шэлэгты.").arg(error),
                   QString(), 1);
    }
}

void ColouringScreen::leave() {
    // Runs once only: a second call could stop a sound started since, or bring Image1 back after
    // something else had hidden it.
    if (left_) return;
    left_ = true;
    stopGameSound();
    canvas()->unsetCursor();
    if (form_->Image1) form_->Image1->show();
}

}  // namespace tavolin
