/*
 * Builds the widgets for scrolling lists of items: makeItemBox makes the scroll area with its
 * named content widget, and makeItemText makes one text to put inside. Positions and sizes of the
 * items are left to the caller.
 */
#include "exercises/itembox.h"

#include <QScrollArea>
#include <QTextEdit>

#include "exercises/instructionpanel.h"

namespace tavolin {

QScrollArea* makeItemBox(QWidget* canvas, const QRect& place, const QString& contentName) {
    auto* box = new QScrollArea(canvas);
    box->hide();
    box->setGeometry(place);
    box->setFrameStyle(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selector names the content widget, so the background is not forced on the items inside
    // it.
    box->setStyleSheet(
        QStringLiteral("QScrollArea,QWidget#%1{background:rgb(228,228,228);}").arg(contentName));
    auto* content = new QWidget;
    content->setObjectName(contentName);
    // The scroll area takes ownership of the content. It does not resize it to fit, so the caller
    // has to size it.
    box->setWidget(content);
    return box;
}

QTextEdit* makeItemText(QWidget* parent, const QString& text, const QString& styleSheet) {
    auto* memo = new QTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    memo->setStyleSheet(styleSheet);
    memo->setFont(exerciseFont());
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to follow setReadOnly, which sets interaction flags of its own and would allow selecting
    // with the mouse again.
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->document()->setDocumentMargin(kExerciseDocumentMargin);
    memo->setPlainText(text);
    memo->viewport()->setCursor(Qt::ArrowCursor);
    return memo;
}

}  // namespace tavolin
