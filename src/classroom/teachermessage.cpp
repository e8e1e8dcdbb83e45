/*
 * Builds a fixed-size frameless window from a picture, two labels and a button, and shows one
 * message at a time in it. The constructor lays everything out once in pixel coordinates;
 * showMessage() then only replaces the text, centres the window and brings it to the front. The
 * button hides the window rather than destroying it, so the same object serves the next message.
 */
#include "classroom/teachermessage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "platform/fonts.h"
#include "platform/picturebutton.h"

namespace tavolin::classroom {
namespace {

constexpr int kWidth = 385;
constexpr int kHeight = 129;

}  // namespace

// Sibling widgets stack in the order they are created, so the background has to come first or it
// would cover the labels and the button.
TeacherMessageWindow::TeacherMessageWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      background_(new Picture(this)),
      title_(new QLabel(this)),
      text_(new QLabel(this)),
      button_(new PictureButton(this)) {
    setObjectName(QStringLiteral("TeacherMessage"));
    setFixedSize(kWidth, kHeight);

    background_->setObjectName(QStringLiteral("Image1"));
    background_->setGeometry(0, 0, kWidth, kHeight);
    background_->setStyleSheet(QStringLiteral("background:#3c6e9e;"));
    background_->load(QStringLiteral("./images/wnd/teachmsg.jpg"));

    title_->setObjectName(QStringLiteral("Label2"));
    // The title runs from x = 136 to 381, which leaves 4 pixels to the right edge.
    title_->setGeometry(136, 2, kWidth - 140, 18);
    title_->setFont(courseFont(13));
    title_->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    title_->setText(QStringLiteral(" Багшын хэлэһэн  үгэ"));

    text_->setObjectName(QStringLiteral("Label1"));
    // The box ends at y = 84, just above the button at 88; longer text does not enlarge it.
    text_->setGeometry(8, 24, kWidth - 16, 60);
    text_->setFont(courseFont(13));
    text_->setStyleSheet(QStringLiteral("color:black;background:transparent;"));
    // The text comes off the network: it is shown, never interpreted.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label starts on the edge of the background's text box: the text
    // keeps clear of the box's border.
    text_->setContentsMargins(8, 4, 8, 2);

    button_->setObjectName(QStringLiteral("Image2"));
    button_->setGeometry(160, 88, 57, 33);
    button_->setFallbackText(QStringLiteral("Зай"));
    button_->setLooks(QStringLiteral("./images/wnd/teachok0.bmp"),
                      QStringLiteral("./images/wnd/teachok1.bmp"));
    connect(button_, &PictureButton::released, this, &QWidget::hide);
}

void TeacherMessageWindow::showMessage(const QString& text) {
    text_->setText(text);
    // Centred anew for each message, so a change of screen size since the last one is taken into
    // account.
    centreOnScreen();
    show();
    raise();
}

QString TeacherMessageWindow::text() const {
    return text_->text();
}

void TeacherMessageWindow::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window keeps its present position.
    if (!screen) return;
    const QRect area = screen->geometry();
    // On a 1920 x 1080 screen at the origin the centre is (959, 539); less (192, 64) this puts the
    // top left corner at (767, 475).
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
}

}  // namespace tavolin::classroom
