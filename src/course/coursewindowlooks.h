#pragma once

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QString>
#include <QWidget>

// The looks the course window's parts share: where its pictures are, its
// colours and the caption of its attention messages.
namespace tavolin::coursewindow {

inline const QString kPictures = QStringLiteral("./images/1part/grammar/");
inline const QString kAttention = QStringLiteral("Анхаралтай!");
inline const QColor kPanelColour{228, 228, 228};
inline const QColor kExerciseListColour{222, 222, 222};
inline const QColor kDictationListColour{227, 227, 227};

inline QString picture(const QString& name) {
    return kPictures + name;
}

// By palette rather than style sheet: the course window sets these on every
// rebuild, and a style sheet per widget fills Qt's pixmap cache with the
// pictures the style draws for it.
inline void setBackgroundColour(QWidget* widget, const QColor& colour, bool border) {
    if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(QString());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));  // the frame line
    widget->setPalette(palette);
    if (auto* frame = qobject_cast<QFrame*>(widget)) {
        frame->setFrameStyle(border ? int(QFrame::Box) | int(QFrame::Plain) : int(QFrame::NoFrame));
        frame->setLineWidth(1);
    }
}

}  // namespace tavolin::coursewindow
