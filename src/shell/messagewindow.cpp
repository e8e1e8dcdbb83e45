/*
 * Runs one small frameless dialog that is reused for each course message. showMessage fills in the
 * text, places the window and arranges the buttons, then blocks in exec() until a button passes
 * its tag to done() or the dialog is closed; the tag is then reduced to 1 or 2. Button tags,
 * pictures and positions persist between calls, so what one kind sets up is the starting point of
 * the next. The free functions at the end reach the shared window through a lazily filled holder.
 */
#include "shell/messagewindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>

#include "platform/fonts.h"
#include "platform/lazyinstance.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"

namespace tavolin {
namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 127;
constexpr int kDragStrip = 15;
// A tag both picks the button's picture files and serves as the dialog's result code. None may be
// 0, which QDialog gives when it is rejected, for example with Escape.
constexpr int kFirstTag = 1, kSecondTag = 2, kYesTag = 3, kNoTag = 4;

LazyInstance<MessageWindow>& theMessageWindow() {
    static LazyInstance<MessageWindow> instance;
    return instance;
}

QString normalLook(int tag) {
    return QStringLiteral("./images/wnd/btn0_%1.bmp").arg(tag);
}
QString heldLook(int tag) {
    return QStringLiteral("./images/wnd/btn1_%1.bmp").arg(tag);
}

QString fallbackText(int tag) {
    switch (tag) {
        case kFirstTag:
            return QStringLiteral("OK");
        case kSecondTag:
            return QStringLiteral("Болих");
        case kYesTag:
            return QStringLiteral("Тиимэ");
        default:
            return QStringLiteral("Үгы");
    }
}

}  // namespace

// The dialog belongs to the canvas's top-level window, or has no parent when canvas is null.
// Image1 is created first because later siblings stack above earlier ones; otherwise it would
// cover the text and buttons.
MessageWindow::MessageWindow(QWidget* canvas)
    : QDialog(canvas ? canvas->window() : nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      canvas_(canvas),
      Image1(new Picture(this)),
      Label1(new QLabel(this)),
      Memo1(new QTextEdit(this)),
      first_(new PictureButton(this)),
      second_(new PictureButton(this)) {
    setObjectName(QStringLiteral("MessageWindow"));
    setFixedSize(kWidth, kHeight);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setStyleSheet(QStringLiteral("background:#3c6e9e;"));
    Image1->load(QStringLiteral("./images/wnd/msgback.jpg"));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(40, 0, kWidth - 80, kDragStrip + 2);
    Label1->setFont(courseFont(13));
    Label1->setStyleSheet(QStringLiteral("color:white;background:transparent;"));

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 32, 345, 49);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setFont(courseFont(15));
    Memo1->setStyleSheet(QStringLiteral("background:rgb(224,224,224);color:black;"));
    Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    first_->setObjectName(QStringLiteral("FirstButton"));
    first_->setGeometry(150, 80, 85, 33);
    setButtonLooks(first_, kFirstTag);
    second_->setObjectName(QStringLiteral("SecondButton"));
    second_->setGeometry(220, 83, 83, 30);
    setButtonLooks(second_, kSecondTag);
    second_->hide();
    for (PictureButton* button : {first_, second_}) {
        // The tag is read when the button is released, not when connected, so the same two buttons
        // serve every kind: after kind 3 the first one ends the dialog with 3.
        connect(button, &PictureButton::released, this, [this, button] { done(button->tag()); });
    }
}

void MessageWindow::setButtonLooks(PictureButton* button, int tag) {
    button->setTag(tag);
    button->setFallbackText(fallbackText(tag));
    button->setLooks(normalLook(tag), heldLook(tag));
}

int MessageWindow::showMessage(const QString& text, const QString& caption, int kind) {
    if (isVisible()) done(0);
    Memo1->setPlainText(text);
    Label1->setText(caption);
    centreOnCanvas();
    arrangeButtons(kind);
    const int result = exec();
    // Tags 1 and 3 become 1; tags 2 and 4, and 0 from Escape, become 2. Closing a yes/no question
    // therefore counts as no.
    return (result == kFirstTag || result == kYesTag) ? 1 : 2;
}

// The second button stays at x 220 throughout. Alone, the first sits at x 150 and would reach 235,
// overlapping it, so kinds 2 and 3 move the first to x 100, where it ends at 185.
void MessageWindow::arrangeButtons(int kind) {
    switch (kind) {
        case 1:
            first_->move(150, 80);
            setButtonLooks(first_, kFirstTag);
            second_->hide();
            second_->setTag(kSecondTag);
            break;
        case 2:
            // The top stays where the previous call left it (80, or 85 after a yes/no).
            first_->move(100, first_->y());
            setButtonLooks(first_, kFirstTag);
            setButtonLooks(second_, kSecondTag);
            second_->show();
            break;
        case 3:
            first_->move(100, 85);
            setButtonLooks(first_, kYesTag);
            setButtonLooks(second_, kNoTag);
            second_->show();
            break;
        default:
            break;  // as the previous call left them
    }
}

void MessageWindow::centreOnCanvas() {
    // On the 800 x 600 canvas this gives (208, 236). The dialog is a top-level window, so the
    // point must be mapped to screen coordinates; without a canvas it counts from the screen's
    // origin.
    const QPoint offset((kCanvasWidth - width()) / 2, (kCanvasHeight - height()) / 2);
    move(canvas_ ? canvas_->mapToGlobal(offset) : offset);
}

bool MessageWindow::inDragStrip(QPoint pos) const {
    // The strip is the top 15 pixels, less the last 15 at the right: x must stay below 369.
    return pos.y() < kDragStrip && pos.x() < width() - kDragStrip;
}

void MessageWindow::mousePressEvent(QMouseEvent* event) {
    dragging_ = event->button() == Qt::LeftButton && inDragStrip(event->position().toPoint());
    // Keeps the distance from the window's corner to the pointer. With the window at (208, 236)
    // and a press at (258, 243) it is (50, 7); moving the pointer to (300, 300) then puts the
    // window at (250, 293).
    if (dragging_) dragOffset_ = event->globalPosition().toPoint() - pos();
    QDialog::mousePressEvent(event);
}

void MessageWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void MessageWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred again after the base class, which may choose a position of its own while showing a
    // dialog.
    centreOnCanvas();
}

void setMessageWindow(MessageWindow* window) {
    theMessageWindow().set(window);
}
void setMessageWindowFactory(std::function<MessageWindow*()> factory) {
    theMessageWindow().setFactory(std::move(factory));
}
MessageWindow* messageWindow() {
    return theMessageWindow().get();
}

int ShowMsgWnd(const QString& text, const QString& caption, int kind) {
    MessageWindow* window = messageWindow();
    return window ? window->showMessage(text, caption, kind) : 2;
}

}  // namespace tavolin
