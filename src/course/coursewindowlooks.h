#pragma once

#include <QColor>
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

inline void setBackgroundColour(QWidget* widget, const QColor& colour, bool border) {
    widget->setStyleSheet(QStringLiteral("%1{background:%2;%3}")
                              .arg(QString::fromLatin1(widget->metaObject()->className())
                                       .section(QStringLiteral("::"), -1),
                                   colour.name(),
                                   border ? QStringLiteral("border:1px solid #808080;")
                                          : QStringLiteral("border:none;")));
}

}  // namespace tavolin::coursewindow
