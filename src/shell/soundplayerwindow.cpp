/*
 * Shows a small frameless player window that stays on top, and ties its buttons and bars to one
 * sound device. PlayFile opens a sound and starts a one-second timer, whose ticks copy the
 * device's position to the bar and the label. In the other direction, the bar seeks in the device
 * when the mouse is released or a Ctrl shortcut steps it. Closing the window closes the device,
 * and the next tick then stops the timer. The functions at the end give the rest of the program
 * access to one shared window.
 */
#include "shell/soundplayerwindow.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "platform/lazyinstance.h"
#include "platform/pictures.h"

namespace tavolin {
namespace {

const QString kLabelFont = QStringLiteral("DejaVu Sans");
constexpr int kPanelWidth = 370;
constexpr int kPanelHeight = 75;
constexpr int kVolumeMaximum = 250;
constexpr int kVolumeInitial = 125;
constexpr int kVolumeStep = 257;  // 250 * 257 = 64250 of the 0..65535 range
constexpr int kCaptionHeight = 26;
constexpr int kSnapDistance = 10;
const QPoint kFormCanvasPosition(420, 450);
// The caption takes 26 of the 115 pixels of height; the 89 left hold the 75 pixel panel.
const QSize kFormSize(370, 115);

// The look that replaces the player's skins.
const char* const kPanelStyle = R"(
#SoundPanel {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d5272, stop:1 #1d2838);
    border: 1px solid #0e151f;
}
#SoundPanel QLabel { color: #e9eef6; background: transparent; }
#SoundPanel QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6a84a8, stop:1 #33455e);
    border: 1px solid #141c27; border-radius: 3px; color: #f2f5fa; padding: 0px;
}
#SoundPanel QPushButton:pressed { background: #1f2c42; }
#SoundPanel QSlider::groove:horizontal { height: 3px; background: #0c131c; border-radius: 1px; }
#SoundPanel QSlider::sub-page:horizontal { background: #86b8ea; border-radius: 1px; }
#SoundPanel QSlider::handle:horizontal {
    width: 8px; margin: -1px 0px; background: #f0f4fa; border-radius: 2px;
}
)";

// A style sheet writes the :: of a C++ class name as --, so the first selector means
// tavolin::SoundPlayerWindow and must follow a renaming of the class or namespace.
const char* const kFormStyle = R"(
tavolin--SoundPlayerWindow { background: #1d2838; border: 1px solid #0e151f; }
#SoundCaption {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a7397, stop:1 #2e3f57);
    border-bottom: 1px solid #0e151f;
}
#SoundCaption QLabel { color: #ffffff; background: transparent; }
#SoundCaption QToolButton {
    color: #ffffff; background: transparent; border: 1px solid transparent; border-radius: 2px;
}
#SoundCaption QToolButton:hover { border-color: #a9bddb; }
)";

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel layout on
// screens of different density.
QFont labelFont(int pixelSize, bool bold = false) {
    QFont font(kLabelFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Makes a click on the bar's groove set the value there.
class JumpToClickStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // The hint is a mask of mouse buttons; QSlider jumps to the click for the buttons named in
        // it and pages for others.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A button glyph with its bottom-left colour transparent, as button glyphs
// are drawn; null when the picture cannot be loaded.
QPixmap loadGlyph(const QString& path) {
    QPixmap glyph = loadPicture(path);
    // Must come before the corner pixel is read, as an empty image has none.
    if (glyph.isNull()) return glyph;
    const QImage image = glyph.toImage();
    // Image rows count from the top, so height - 1 is the bottom row.
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    glyph.setMask(
        QBitmap::fromImage(image.createMaskFromColor(transparent.rgb(), Qt::MaskInColor)));
    return glyph;
}

// The sound's title from its course path: "./sound/" and the extension go.
QString titleOf(const QString& fileName) {
    // 12 is the 8 characters of "./sound/" plus 4 for a dot and a three-letter extension.
    // "./sound/abc.wav" has 15 characters, so 3 are taken from index 8: "abc". A path with nothing
    // between the two gives an empty title.
    if (fileName.size() <= 12) return {};
    return fileName.mid(8, fileName.size() - 12);
}

QString lengthText(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60);
}

// Pads both parts to two digits: 65 seconds become "01:05".
QString positionText(int seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QLabel* createLabel(QWidget* parent, QRect geometry, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The height passed in is ignored, which is why callers give 0. The size hint depends on the
    // font, so the font has to be set first.
    geometry.setHeight(label->sizeHint().height());
    label->setGeometry(geometry);
    return label;
}

}  // namespace

// ---------------------------------------------------------------- TrackBar

TrackBar::TrackBar(QWidget* parent, bool jumpToClick) : QSlider(Qt::Horizontal, parent) {
    // Without focus the bars can't take the keyboard, and key presses stay with the window and its
    // shortcuts.
    setFocusPolicy(Qt::NoFocus);
    if (jumpToClick) {
        auto* style = new JumpToClickStyle;
        // setStyle() does not take ownership, so the bar is made the parent that deletes the
        // style.
        style->setParent(this);
        setStyle(style);
    }
}

// The signal goes out before the slider reacts, so the position timer is already stopped when the
// handle starts to move.
void TrackBar::mousePressEvent(QMouseEvent* event) {
    emit mousePressed();
    QSlider::mousePressEvent(event);
}

// Here the slider reacts first, so a listener reading value() gets the final position.
void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    emit mouseReleased();
}

// ---------------------------------------------------------------- SoundPlayerPanel

SoundPlayerPanel::SoundPlayerPanel(QWidget* owner, int left, int top) {
    Loaded = false;
    Panel = new QFrame(owner);
    Panel->setObjectName(QStringLiteral("SoundPanel"));
    Panel->setStyleSheet(QString::fromLatin1(kPanelStyle));
    Panel->setGeometry(left, top, kPanelWidth, kPanelHeight);

    PositionTimer = new QTimer(Panel);
    PositionTimer->setInterval(1000);
    // Panel is the context object of this and the other connections: they end when it is deleted,
    // so no handler runs with a dangling this.
    QObject::connect(PositionTimer, &QTimer::timeout, Panel, [this] { PositionTimerTimer(); });

    createBars();
    createLabels();
    createButtons();
    Panel->show();
    // The initial volume was set before valueChanged was connected, so it has to be sent to the
    // device by hand.
    VolumeBarChange(VolumeBar->value());
}

// Panel is a QPointer: if the owner has already deleted the frame it reads null, and the delete
// does nothing.
SoundPlayerPanel::~SoundPlayerPanel() {
    // The panel and its controls go first, so no timer or click reaches a
    // half-destroyed player.
    delete Panel.data();
}

void SoundPlayerPanel::createBars() {
    PositionBar = new TrackBar(Panel, false);
    PositionBar->setGeometry(40, 20, 250, 5);
    // With the range 0..0 the handle can't be moved until PlayFile sets a length.
    PositionBar->setRange(0, 0);
    QObject::connect(PositionBar, &TrackBar::mousePressed, Panel,
                     [this] { PositionBarMouseDown(); });
    QObject::connect(PositionBar, &TrackBar::mouseReleased, Panel,
                     [this] { PositionBarMouseUp(); });

    VolumeBar = new TrackBar(Panel, true);
    VolumeBar->setGeometry(250, 50, 75, 5);
    VolumeBar->setRange(0, kVolumeMaximum);
    // Set before the connection below, so this change does not reach VolumeBarChange.
    VolumeBar->setValue(kVolumeInitial);
    QObject::connect(VolumeBar, &QSlider::valueChanged, Panel,
                     [this](int value) { VolumeBarChange(value); });
}

void SoundPlayerPanel::createLabels() {
    LengthLabel = createLabel(Panel, QRect(5, 22, 39, 0), labelFont(11));
    PositionLabel = createLabel(Panel, QRect(295, 22, 80, 0), labelFont(11));
    TitleLabel = createLabel(Panel, QRect(5, 1, 360, 0), labelFont(12, true));
}

void SoundPlayerPanel::createButtons() {
    PlayButton = createButton(QStringLiteral("./images/1part/grammar/play1.bmp"),
                              QStringLiteral("\u25B6"), QRect(25, 45, 32, 25));
    PauseButton = createButton(QStringLiteral("./images/1part/grammar/pause1.bmp"),
                               QStringLiteral("\u275A\u275A"), QRect(57, 45, 35, 25));
    StopButton = createButton(QStringLiteral("./images/1part/grammar/stop1.bmp"),
                              QStringLiteral("\u25A0"), QRect(92, 45, 35, 25));
    QObject::connect(PlayButton, &QPushButton::clicked, Panel, [this] { PlayButtonClick(); });
    QObject::connect(PauseButton, &QPushButton::clicked, Panel, [this] { PauseButtonClick(); });
    QObject::connect(StopButton, &QPushButton::clicked, Panel, [this] { StopButtonClick(); });
}

// Shows the picture at the given path, or the fallback sign when the picture can't be loaded, so a
// button keeps a readable face.
QPushButton* SoundPlayerPanel::createButton(const QString& glyphPath, const QString& fallback,
                                            QRect geometry) {
    auto* button = new QPushButton(Panel);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    const QPixmap glyph = loadGlyph(glyphPath);
    if (glyph.isNull()) {
        button->setFont(labelFont(11));
        button->setText(fallback);
    } else {
        button->setIcon(QIcon(glyph));
        // A glyph larger than the button is limited to the button's size; a smaller one keeps its
        // own.
        button->setIconSize(glyph.size().boundedTo(geometry.size()));
    }
    return button;
}

bool SoundPlayerPanel::PlayFile(const QString& fileName) {
    TitleLabel->setText(titleOf(fileName));
    // Set before the sound is opened: it records that a sound was given, not that it could be
    // opened.
    Loaded = true;
    PositionTimer->start();
    const bool opened = MediaPlayer.open(fileName);
    const bool playing = opened && MediaPlayer.play();
    // The timer was started ahead of opening, so a failure has to stop it again.
    if (!playing) PositionTimer->stop();
    if (!opened) return false;

    // Whole seconds, the fraction dropped: 61900 ms give 61. This also runs when the sound opened
    // but would not play, so its length is still shown.
    const int seconds = static_cast<int>(MediaPlayer.lengthMs() / 1000);
    PositionBar->setMaximum(seconds);
    PositionBar->setValue(0);
    LengthLabel->setText(lengthText(seconds));
    return playing;
}

void SoundPlayerPanel::PlayButtonClick() {
    // A refused play() is taken to mean that no dictation has been chosen, and the pupil is told
    // so.
    if (!MediaPlayer.play()) {
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Диктант не выбран"),
                        QMessageBox::Ok, Panel->window());
        box.exec();
        return;
    }
    Loaded = true;
    PositionTimer->start();
}

// The timer goes on running during a pause; its ticks just read the device's position again.
void SoundPlayerPanel::PauseButtonClick() {
    MediaPlayer.togglePause();
}

void SoundPlayerPanel::StopButtonClick() {
    MediaPlayer.stop();
}

// While the handle is held, ticks must not pull it back to the playing position.
void SoundPlayerPanel::PositionBarMouseDown() {
    if (Loaded) PositionTimer->stop();
}

void SoundPlayerPanel::PositionBarMouseUp() {
    if (!Loaded) return;
    // The bar counts seconds and the device milliseconds: 42 becomes 42000. The cast comes before
    // the multiplication, so the product is computed in 64 bits.
    MediaPlayer.seek(static_cast<qint64>(PositionBar->value()) * 1000);
    // Playing is started after the seek, so letting go of the bar does not leave the sound waiting
    // at the new place.
    MediaPlayer.play();
    PositionTimer->start();
}

// The call is made on the class, not on MediaPlayer. The middle value 125 gives 32125, the highest
// 250 gives 64250.
void SoundPlayerPanel::VolumeBarChange(int value) {
    SoundDevice::setOutputVolume(value * kVolumeStep);
}

void SoundPlayerPanel::PositionTimerTimer() {
    if (!MediaPlayer.isOpen()) {
        // The window was closed and the device with it: nothing moves any more.
        PositionTimer->stop();
        return;
    }
    const int seconds = static_cast<int>(MediaPlayer.positionMs() / 1000);
    // No handler is connected to this bar's valueChanged, so moving it here does not cause a seek.
    PositionBar->setValue(seconds);
    PositionLabel->setText(positionText(seconds));
}

// Keys count only while the player's window is visible and Ctrl is held. An event that was used is
// also accepted, so it does not travel on to parent widgets.
bool SoundPlayerPanel::handleKey(QKeyEvent* event) {
    if (!Panel || !Panel->window()->isVisible()) return false;
    if (!event->modifiers().testFlag(Qt::ControlModifier)) return false;
    switch (event->key()) {
        case Qt::Key_Space:
            // Unlike the pause button, the shortcut reports a refusal.
            if (!MediaPlayer.togglePause()) showSoundError();
            break;
        case Qt::Key_PageUp:
            stepBySeconds(-1);
            break;
        case Qt::Key_PageDown:
            stepBySeconds(1);
            break;
        default:
            return false;
    }
    event->accept();
    return true;
}

void SoundPlayerPanel::stepBySeconds(int seconds) {
    PositionBar->setValue(PositionBar->value() + seconds);  // the bar keeps to its range
    // The value is read back after the bar has limited it: one step back from 0 stays at 0, and
    // the device is sent to 0, not to -1000 ms.
    MediaPlayer.seek(static_cast<qint64>(PositionBar->value()) * 1000);
    MediaPlayer.play();
}

void SoundPlayerPanel::showSoundError() {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QStringLiteral("Sound Error!"), QMessageBox::Ok, Panel->window());
    box.exec();
}

// ---------------------------------------------------------------- SoundPlayerWindow

QPoint snapToEdges(QPoint target, QSize window, QRect area, int distance) {
    // Works on one axis at a time and tests the low edge first. With an area from 0 to 1920 and a
    // window 370 wide, 7 snaps to 0, and 1545 snaps to 1550, because its right edge at 1915 is
    // within 10 of 1920. A position further off is returned unchanged.
    auto snap = [distance](int position, int size, int low, int high) {
        if (std::abs(position - low) <= distance) return low;
        if (std::abs(position + size - high) <= distance) return high - size;
        return position;
    };
    // The far edge is left + width, since QRect::right() gives one pixel less.
    return {snap(target.x(), window.width(), area.left(), area.left() + area.width()),
            snap(target.y(), window.height(), area.top(), area.top() + area.height())};
}

// The window's own caption: its title, a minimise button, and a handle to
// drag the window by, snapping it to the screen's edges.
class CaptionStrip : public QFrame {
  public:
    CaptionStrip(QWidget* window, const QString& title) : QFrame(window) {
        setObjectName(QStringLiteral("SoundCaption"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 4, 0);
        auto* label = new QLabel(title, this);
        label->setFont(labelFont(12, true));
        layout->addWidget(label);
        layout->addStretch();
        auto* minimise = new QToolButton(this);
        minimise->setObjectName(QStringLiteral("MinimiseButton"));
        minimise->setText(QStringLiteral("\u2012"));
        minimise->setFont(labelFont(12, true));
        minimise->setFocusPolicy(Qt::NoFocus);
        minimise->setFixedSize(20, 18);
        layout->addWidget(minimise);
        connect(minimise, &QToolButton::clicked, window, &QWidget::showMinimized);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Remembers where inside the window the pointer took hold. With the pointer at (505, 460)
        // and the window at (420, 450) this is (85, 10), and subtracting it on each move keeps the
        // window from jumping to the pointer.
        grip_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        // Worked out from the pointer, not from the window's last place, so a snapped window comes
        // free once the pointer has gone beyond the snap distance.
        QPoint target = event->globalPosition().toPoint() - grip_;
        if (QScreen* screen = window()->screen()) {
            target = snapToEdges(target, window()->frameGeometry().size(),
                                 screen->availableGeometry(), kSnapDistance);
        }
        window()->move(target);
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

  private:
    QPoint grip_;
    bool dragging_ = false;
};

// The canvas's top-level window becomes the parent, so Qt deletes this window along with it. The
// frameless flag removes the system's title bar, which CaptionStrip stands in for.
SoundPlayerWindow::SoundPlayerWindow(QWidget* canvas)
    : QWidget(canvas ? canvas->window() : nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      canvas_(canvas) {
    setWindowTitle(QStringLiteral("Диктор"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kFormStyle));
    resize(kFormSize);

    caption_ = new CaptionStrip(this, windowTitle());
    caption_->setGeometry(0, 0, kFormSize.width(), kCaptionHeight);
    client_ = new QWidget(this);
    client_->setGeometry(0, kCaptionHeight, kFormSize.width(), kFormSize.height() - kCaptionHeight);
    SoundPlayer = std::make_unique<SoundPlayerPanel>(client_, 0, 0);
    placeOnCanvas();
}

// Members go before the QWidget base deletes its children, so the player takes down its panel
// while client_ still exists.
SoundPlayerWindow::~SoundPlayerWindow() = default;

void SoundPlayerWindow::placeOnCanvas() {
    move(canvas_ ? canvas_->mapToGlobal(kFormCanvasPosition) : kFormCanvasPosition);
}

void SoundPlayerWindow::showEvent(QShowEvent* event) {
    // The canvas takes its place on the screen only when the main window is
    // shown, which may be after this window was made.
    if (!placed_) {
        // Done at the first show only; later shows leave the window where the pupil dragged it.
        placed_ = true;
        placeOnCanvas();
    }
    QWidget::showEvent(event);
}

// Releases the sound but keeps the panel and its timer; PositionTimerTimer notices the closed
// device and stops itself.
void SoundPlayerWindow::closeEvent(QCloseEvent* event) {
    SoundPlayer->MediaPlayer.close();
    QWidget::closeEvent(event);
}

void SoundPlayerWindow::keyPressEvent(QKeyEvent* event) {
    if (!SoundPlayer->handleKey(event)) QWidget::keyPressEvent(event);
}

namespace {
// A static inside a function is created on first use, so the setters below work regardless of the
// order in which other globals are initialised.
LazyInstance<SoundPlayerWindow>& playerWindow() {
    static LazyInstance<SoundPlayerWindow> instance;
    return instance;
}
}  // namespace

void setSoundPlayerWindow(SoundPlayerWindow* window) {
    playerWindow().set(window);
}
void setSoundPlayerWindowFactory(std::function<SoundPlayerWindow*()> factory) {
    playerWindow().setFactory(std::move(factory));
}
SoundPlayerWindow* soundPlayerWindow() {
    return playerWindow().get();
}
SoundPlayerWindow* builtSoundPlayerWindow() {
    return playerWindow().ifBuilt();
}

}  // namespace tavolin
