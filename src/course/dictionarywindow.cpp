/*
 * Shows the dictionary entry behind a link in a frameless pop-up with the term above its
 * definition. ShowDictionaryEntry decides whether a link belongs to the dictionary and passes it
 * to the shared window, whose LookUp finds the entry, writes its page to a file and has the web
 * view open that file. Failures are told in a message box and the pop-up stays closed. The
 * pictures are painted in code, and their coordinates have to agree with the positions of the
 * controls set in the constructor.
 */
#include "course/dictionarywindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTextFrame>

#include "course/dictionaryentry.h"
#include "course/windowdrag.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/fonts.h"
#include "platform/lazyinstance.h"
#include "platform/picturebutton.h"
#include "platform/webview.h"

namespace tavolin {
namespace {

constexpr int kWidth = 391;
constexpr int kHeight = 430;
// Relative to the canvas; showEntry turns it into a screen position, or uses it as one when there
// is no canvas.
const QPoint kPlace(200, 90);
const QString kDictionaryFile = QStringLiteral("./data/gramtoli/gramtoli.htm");
const QString kEntryFile = QStringLiteral("./data/gramtoli/DetW.htm");

const QColor kEntryBackground(0xFF, 0xFF, 0xE1);  // BGCOLOR of the entry page

LazyInstance<DictionaryWindow>& theDictionaryWindow() {
    // Built on first use, so it does not depend on the order in which global objects are
    // initialised. The window enters itself here in its constructor and takes itself out in its
    // destructor.
    static LazyInstance<DictionaryWindow> instance;
    return instance;
}

// The window's own pictures: a parchment card with a title strip, a place
// for the term and a frame around the entry page.
QPixmap backgroundPicture() {
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(QColor(120, 84, 40));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kHeight);
    body.setColorAt(0, QColor(255, 248, 225));
    body.setColorAt(1, QColor(240, 224, 184));
    painter.setPen(QPen(QColor(138, 75, 8), 2));
    painter.setBrush(body);
    painter.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(199, 125, 30));
    painter.drawRect(QRectF(2, 2, kWidth - 4, 27));
    painter.setPen(Qt::white);
    painter.setFont(courseFont(14, true));
    // The text area is 341 wide and ends at 353, short of the close button at 362.
    painter.drawText(QRect(12, 2, kWidth - 50, 27), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Грамматикын толи"));

    painter.setPen(QPen(QColor(199, 125, 30), 1));
    painter.setBrush(QColor(255, 255, 225));
    // This box surrounds Edit1, which lies at 13, 41 with size 365 by 30. The half coordinates
    // centre the one-pixel pen on whole pixels.
    painter.drawRoundedRect(QRectF(9.5, 37.5, 372, 37), 5, 5);
    painter.setBrush(Qt::NoBrush);
    // The frame runs just outside WebBrowser1, at 14, 92 with size 364 by 321; move the two
    // together.
    painter.drawRect(QRectF(12.5, 90.5, 367, 324));
    return pixmap;
}

QPixmap closePicture() {
    QPixmap pixmap(17, 18);
    // Filled with the colour of the title strip, so the corners left free by the rounded button
    // blend into it. The size equals that of btn.
    pixmap.fill(QColor(199, 125, 30));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 60, 0), 1));
    painter.setBrush(QColor(229, 57, 53));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 16, 17), 3, 3);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5.5), QPointF(12, 12.5));
    painter.drawLine(QPointF(12, 5.5), QPointF(5, 12.5));
    return pixmap;
}

// The entry page gives its background as BGCOLOR="FFFFE1", without the "#"
// that the page renderer wants; it would then paint the page black. The
// colour the page means is put back.
void keepEntryBackground(const WebView* view) {
    // The view hands out its document as const, but the frame format can only be changed through a
    // non-const one.
    auto* document = const_cast<QTextDocument*>(view->document());
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    // Steps in only when a background was given and its colour could not be read; a page with no
    // background or a valid one is left alone.
    if (!format.hasProperty(QTextFormat::BackgroundBrush) || format.background().color().isValid())
        return;
    format.setBackground(kEntryBackground);
    document->rootFrame()->setFrameFormat(format);
}

void plainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavolin"), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

DictionaryWindow::DictionaryWindow(QWidget* canvas)
    : QDialog(canvas ? canvas->window() : nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Image1(new Picture(this)),
      btn(new ActivePicture(this)),
      Edit1(new QLineEdit(this)),
      WebBrowser1(new WebView(this)),
      canvas_(canvas) {
    setObjectName(QStringLiteral("DictionaryWindow"));
    setFixedSize(kWidth, kHeight);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setPicture(backgroundPicture(), QString());
    // The picture covers the whole window, so it goes beneath the other controls.
    Image1->lower();

    btn->setObjectName(QStringLiteral("btn"));
    btn->setGeometry(362, 5, 17, 18);
    btn->setPicture(closePicture(), QString());
    btn->setCursor(Qt::PointingHandCursor);
    connect(btn, &ActivePicture::released, this, [this](Qt::MouseButton, QPoint pos) {
        // The release counts only while the pointer is still on the button, so sliding off before
        // letting go cancels the closing. done() ends the exec() in showEntry.
        if (btn->rect().contains(pos)) done(QDialog::Accepted);
    });

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(13, 41, 365, 30);
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setFont(courseFont(21));
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setStyleSheet(
        QStringLiteral("QLineEdit{background:rgb(255,255,225);color:rgb(30,99,181);}"));

    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(14, 92, 364, 321);
    // Connected for the window's whole life, because each page that is loaded brings its own frame
    // format and has to be corrected again.
    connect(WebBrowser1, &WebView::navigationComplete, this,
            [this] { keepEntryBackground(WebBrowser1); });
    new WindowDragger(this);
    theDictionaryWindow().set(this);
}

DictionaryWindow::~DictionaryWindow() {
    theDictionaryWindow().forget(this);
}

// False means only that the link names no dictionary page. Failures further on return true,
// because the pupil has already been told and the link is dealt with.
bool DictionaryWindow::LookUp(const QUrl& link) {
    const std::optional<QString> anchor = dictionaryAnchor(dictionaryAddress(link));
    if (!anchor) return false;

    QString error;
    const QString dictionary = contentFile(kDictionaryFile);
    const std::optional<QStringList> lines =
        dictionary.isEmpty() ? std::nullopt : readDictionaryLines(dictionary, &error);
    if (!lines) {
        failed(QStringLiteral("File not found!"));
        return true;
    }
    const EntryLookUp found = findDictionaryEntry(*lines, *anchor);
    if (found.status == EntryLookUp::Status::Broken) {
        failed(QStringLiteral("Неизвестная ошибка"));
        return true;
    }
    if (found.status == EntryLookUp::Status::NotFound) {
        // Showing the page of an earlier look-up would give the wrong term.
        failed(QStringLiteral("В грамматическом словаре нет статьи \"%1\".").arg(*anchor));
        return true;
    }
    const std::optional<QString> page = DataFolder::current().forWriting(kEntryFile, &error);
    // The path is tested first, so the page is written only when there is a place for it. Both
    // steps report into the same error text, which the message then quotes.
    if (!page || !writeEntryPage(*page, found.entry.definition, &error)) {
        failed(QStringLiteral("The dictionary entry cannot be shown: its page cannot be written "
                              "into the program folder (%1).")
                   .arg(error));
        return true;
    }
    // The term is set only after its page has been written, so the term and the definition shown
    // belong to the same entry.
    Edit1->setText(found.entry.term);
    // Brings a term too long for the field into view from its beginning.
    Edit1->setCursorPosition(0);
    showEntry(*page);
    return true;
}

void DictionaryWindow::showEntry(const QString& pageFile) {
    // The page is opened before exec(), which does not return until the pop-up is closed. The
    // place is worked out on every call, so the pop-up follows a course window that has been
    // moved.
    WebBrowser1->navigate(QUrl::fromLocalFile(pageFile).toString());
    move(canvas_ ? canvas_->mapToGlobal(kPlace) : kPlace);
    exec();
}

void DictionaryWindow::failed(const QString& message) {
    plainMessage(canvas_ ? canvas_->window() : parentWidget(), message);
}

DictionaryWindow* dictionaryWindow() {
    return theDictionaryWindow().get();
}
void setDictionaryWindowFactory(std::function<DictionaryWindow*()> factory) {
    theDictionaryWindow().setFactory(std::move(factory));
}

// True tells the caller that the link belonged to the dictionary, even if no window was available
// or the look-up failed; with false the link is still the caller's to follow.
bool ShowDictionaryEntry(const QUrl& link) {
    if (!isDictionaryLink(link)) return false;
    if (DictionaryWindow* window = dictionaryWindow()) window->LookUp(link);
    return true;
}

}  // namespace tavolin
