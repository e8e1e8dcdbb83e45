#pragma once

#include <QJsonObject>
#include <QPoint>

class QWidget;

namespace tavolin {

// What a person sees on one widget, for the scripted runs' dump: class,
// object name, window, geometry in canvas coordinates (`origin` is the
// canvas's top left in global coordinates), text and picture file, and by
// kind of widget: a tree's items, a list's items, a table grid's cells, a web
// view's page address and text, a check box's or radio button's state, a
// pop-up menu's items.
// The text a person reads on the widget: a label's, a button's, an input's,
// a window's title, a web view's page text; empty for other widgets.
QString shownText(const QWidget* widget);

QJsonObject describeWidget(const QWidget* widget, const QString& window, QPoint origin);

}  // namespace tavolin
