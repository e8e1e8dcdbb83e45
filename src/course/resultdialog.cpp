/*
 * Builds the result dialog and carries it through repeated rounds of use: a caller fills the panes
 * and the verdict, shows the dialog modally or modelessly, and hiding it empties it again. A
 * verdict passes from showVerdict through setVerdict to setVerdictText, which unifies line breaks
 * and fits the label to its text. Both ways of showing place the dialog over the canvas first. The
 * dialog enters itself in a shared LazyInstance, which resultDialog() reads.
 */
#include "course/resultdialog.h"

#include <QHideEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextEdit>

#include "course/windowdrag.h"
#include "exercises/verdict.h"
#include "platform/fonts.h"
#include "platform/lazyinstance.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"

namespace tavolin {
namespace {

constexpr int kWidth = 338;
constexpr int kHeight = 300;
constexpr int kVerdictTop = 40;
const QColor kGrey(212, 212, 212);

LazyInstance<ResultDialog>& theResultDialog() {
    static LazyInstance<ResultDialog> instance;
    return instance;
}

QString buttonLook(int look) {
    return QStringLiteral("./images/viewres/btn%1.bmp").arg(look);
}

// The dialog's own background: a soft grey-blue card with a light header
// where the grade and the verdict stand, and a frame around the two panes.
QPixmap backgroundPicture() {
    QPixmap pixmap(kWidth, kHeight);
    // This grey stays visible in the corners outside the rounded card and equals the background in
    // the dialog's style sheet.
    pixmap.fill(kGrey);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kHeight);
    body.setColorAt(0, QColor(236, 241, 247));
    body.setColorAt(1, QColor(196, 207, 220));
    painter.setPen(QPen(QColor(92, 112, 138), 2));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 10, 10);

    QLinearGradient header(0, 8, 0, 86);
    header.setColorAt(0, QColor(255, 255, 255));
    header.setColorAt(1, QColor(226, 234, 244));
    painter.setPen(QPen(QColor(160, 178, 200), 1));
    painter.setBrush(header);
    painter.drawRoundedRect(QRectF(8, 8, kWidth - 16, 78), 8, 8);

    painter.setPen(QPen(QColor(120, 140, 166), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(6.5, 94.5, 324, 180));
    return pixmap;
}

}  // namespace

// Members are initialised in the order of their declaration. createPane already runs in this list,
// so it may use the finished QDialog base but must not touch members declared after the panes,
// such as btn.
ResultDialog::ResultDialog(QWidget* canvas)
    : QDialog(canvas ? canvas->window() : nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Image1(new Picture(this)),
      StaticText1(new QLabel(this)),
      TntRichEdit1(createPane("TntRichEdit1", 8)),
      TntRichEdit2(createPane("TntRichEdit2", 168)),
      btn(new PictureButton(this)),
      gradePicture(new Picture(this)),
      canvas_(canvas) {
    setObjectName(QStringLiteral("ResultDialog"));
    setWindowTitle(QStringLiteral("Ваш Результат"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("ResultDialog{background:rgb(212,212,212);}"));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setPicture(backgroundPicture(), QString());
    Image1->lower();

    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(courseFont(13, true));
    StaticText1->setStyleSheet(QStringLiteral("background:transparent;color:black;"));
    // Mouse events go to whatever lies beneath the label, so the text does not block them.
    StaticText1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StaticText1->move(136, kVerdictTop);

    gradePicture->setObjectName(QStringLiteral("gradePicture"));
    gradePicture->setGeometry(33, 25, 55, 54);
    gradePicture->setScaledContents(true);
    gradePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    gradePicture->hide();

    createButton();
    // The panes start disabled, but hideEvent leaves them enabled. A caller that depends on either
    // state should set it before each showing.
    setPanesEnabled(false);
    new WindowDragger(this);
    theResultDialog().set(this);
}

ResultDialog::~ResultDialog() {
    theResultDialog().forget(this);
}

QTextEdit* ResultDialog::createPane(const char* name, int left) {
    auto* pane = new QTextEdit(this);
    pane->setObjectName(QString::fromLatin1(name));
    // The left pane covers columns 8 to 168 and the right one 168 to 328, so their edges share one
    // column. Both must stay inside the frame painted by backgroundPicture.
    pane->setGeometry(left, 96, 161, 177);
    pane->setFont(courseFont(12));
    pane->setReadOnly(true);
    pane->setAcceptRichText(false);
    pane->setLineWrapMode(QTextEdit::WidgetWidth);
    // A disabled pane looks like an enabled one: it only stops answering the mouse.
    QPalette palette = pane->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    pane->setPalette(palette);
    return pane;
}

void ResultDialog::createButton() {
    btn->setObjectName(QStringLiteral("btn"));
    btn->setGeometry(284, 275, 45, 22);
    btn->setFallbackText(QStringLiteral("Зай"));
    btn->setLooks(buttonLook(0), buttonLook(1));
    btn->raise();
    // Ends a modal run with Accepted and hides a modeless dialog. Either way the hiding leads to
    // hideEvent, which does the clearing.
    connect(btn, &PictureButton::released, this, [this] { done(QDialog::Accepted); });
}

void ResultDialog::Clear() {
    TntRichEdit1->clear();
    TntRichEdit2->clear();
    StaticText1->clear();
    // The label does not shrink by itself, so it is refitted after losing its text.
    StaticText1->adjustSize();
    gradePicture->hide();
}

void ResultDialog::setPanesEnabled(bool enabled) {
    TntRichEdit1->setEnabled(enabled);
    TntRichEdit2->setEnabled(enabled);
}

// Converts points to pixels before choosing the font: 12 points give 16, and 10 points give 13.33,
// rounded to 13. The font has to be set before the text, because setVerdictText measures the label
// with the current font.
void ResultDialog::setVerdict(const QString& text, int left, int pointSize) {
    // Points of a 96 dpi screen, as the course's layouts were measured.
    StaticText1->setFont(courseFont(qRound(pointSize * 96.0 / 72.0), true));
    StaticText1->move(left, kVerdictTop);
    setVerdictText(text);
}

void ResultDialog::setVerdictText(const QString& text) {
    // The two-line phrases break with LF then CR; one line break is meant.
    QString shown = text;
    // Both orders of the pair become a single break: "A\n\rB" and "A\r\nB" each end as "A\nB". Two
    // consecutive pairs "\r\n\r\n" first become "\r\n\n" and then "\n\n", so an empty line
    // survives.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    StaticText1->setText(shown);
    StaticText1->adjustSize();
}

void ResultDialog::showVerdict(const Verdict& verdict) {
    setVerdict(verdict.text, verdict.left, verdict.fontSize);
}

void ResultDialog::showGradePicture(int grade) {
    const QString path = QStringLiteral("./images/viewres/%1.bmp").arg(grade);
    // A picture that cannot be read leaves the place empty, never an old grade.
    if (!gradePicture->load(path)) gradePicture->setPicture(QPixmap(), path);
    gradePicture->show();
    gradePicture->raise();
}

// Returns only after the dialog has closed. By then hideEvent has emptied the panes, so their text
// cannot be read back afterwards.
int ResultDialog::showModal() {
    centreOnCanvas();
    btn->raise();
    return exec();
}

// Returns at once, so the contents must be in place before the call and last until the dialog is
// hidden.
void ResultDialog::showModeless() {
    centreOnCanvas();
    btn->raise();
    show();
    raise();
}

void ResultDialog::centreOnCanvas() {
    // On the 800 x 600 canvas the offset is (231, 150). It is mapped to the screen at each
    // showing, since the main window may have moved.
    const QPoint offset((kCanvasWidth - kWidth) / 2, (kCanvasHeight - kHeight) / 2);
    move(canvas_ ? canvas_->mapToGlobal(offset) : offset);
}

void ResultDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and the contents must survive it. Other hides, whether by the button, the Esc key or code,
    // end the round and fall through to the clearing.
    if (event->spontaneous()) return;
    setPanesEnabled(true);
    Clear();
}

ResultDialog* resultDialog() {
    return theResultDialog().get();
}
void setResultDialogFactory(std::function<ResultDialog*()> factory) {
    theResultDialog().setFactory(std::move(factory));
}

}  // namespace tavolin
