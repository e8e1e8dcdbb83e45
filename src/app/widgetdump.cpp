/*
 * Turns live widgets into JSON objects and plain text, so that a script can look at what the
 * screen shows. describeWidget writes the fields common to all widgets and then adds the contents
 * of menus, trees, lists, tables and web views through one helper per kind. shownText gives the
 * text alone, with the page text for a web view. Everything is read from the widgets at the moment
 * of the call and nothing in them is changed.
 */
#include "app/widgetdump.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVariant>

#include "platform/webview.h"

namespace tavolin {
namespace {

// The first matching type wins, so a label shown as a window gives its own text and not its title.
// A child widget of another kind gives an empty string.
QString widgetText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (auto* edit = qobject_cast<const QTextEdit*>(w)) return edit->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return plain->toPlainText();
    if (w->isWindow()) return w->windowTitle();
    return {};
}

// Every item of the tree in display order (depth first), whether or not its
// parent is expanded, so that a test can find a node it is about to open.
void addTreeItems(const QTreeWidget* tree, const QTreeWidgetItem* item, int depth,
                  QJsonArray* items) {
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        items->append(QJsonObject{{"caption", child->text(0)},
                                  {"depth", depth},
                                  {"expanded", child->isExpanded()},
                                  {"current", child == tree->currentItem()}});
        // The item passed in is not listed itself, only what lies below it. Starting from the
        // invisible root at depth 0, a top node A with a child B gives A at 0 and B at 1.
        addTreeItems(tree, child, depth + 1, items);
    }
}

void describeTree(const QTreeWidget* tree, QJsonObject* item) {
    QJsonArray items;
    addTreeItems(tree, tree->invisibleRootItem(), 0, &items);
    item->insert("items", items);
}

void describeList(const QListWidget* list, QJsonObject* item) {
    QJsonArray items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    item->insert("items", items);
    // -1 when no row is current.
    item->insert("current", list->currentRow());
}

void describeTable(const QTableWidget* table, QJsonObject* item) {
    QJsonArray headers;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* header = table->horizontalHeaderItem(c);
        // A header or cell that was never set is null in Qt. An empty string takes its place, so
        // that column c of each row still matches header c.
        headers.append(header ? header->text() : QString());
    }
    QJsonArray rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* cell = table->item(r, c);
            row.append(cell ? cell->text() : QString());
        }
        rows.append(row);
    }
    item->insert("headers", headers);
    item->insert("cells", rows);
    item->insert("currentRow", table->currentRow());
    item->insert("currentColumn", table->currentColumn());
}

void describeMenu(const QMenu* menu, QJsonObject* item) {
    QJsonArray actions;
    // Separators are actions too and keep their place in the list, so an index here matches the
    // one in actions().
    for (QAction* action : menu->actions())
        actions.append(action->text());
    item->insert("items", actions);
}

}  // namespace

QString shownText(const QWidget* w) {
    if (auto* view = qobject_cast<const WebView*>(w)) return view->pageText();
    return widgetText(w);
}

QJsonObject describeWidget(const QWidget* w, const QString& window, QPoint origin) {
    // Relative to the caller's origin, and negative for a widget that lies to the left of it or
    // above.
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0)) - origin;
    QJsonObject item{{"class", QString::fromLatin1(w->metaObject()->className())},
                     {"name", w->objectName()},
                     {"window", window},
                     {"x", topLeft.x()},
                     {"y", topLeft.y()},
                     {"width", w->width()},
                     {"height", w->height()},
                     {"enabled", w->isEnabled()},
                     {"text", widgetText(w)}};
    if (w->isWindow()) item.insert("devicePixelRatio", w->devicePixelRatioF());
    // An unset property gives an invalid variant, and the key is then left out. "checked" below
    // works alike: when it is missing, the widget is not a checkable button.
    const QVariant picture = w->property("pictureFile");
    if (picture.isValid()) item.insert("picture", picture.toString());
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
        item.insert("checked", button->isChecked());
    if (auto* menu = qobject_cast<const QMenu*>(w)) describeMenu(menu, &item);
    if (auto* tree = qobject_cast<const QTreeWidget*>(w)) describeTree(tree, &item);
    if (auto* list = qobject_cast<const QListWidget*>(w)) describeList(list, &item);
    if (auto* table = qobject_cast<const QTableWidget*>(w)) describeTable(table, &item);
    if (auto* view = qobject_cast<const WebView*>(w)) {
        item.insert("address", view->currentUrl().toString());
        // Inserting under an existing key replaces its value, so the page text takes the place of
        // the one set at the top.
        item.insert("text", view->pageText());
        item.insert("highlights", view->matchCount());
    }
    return item;
}

}  // namespace tavolin
