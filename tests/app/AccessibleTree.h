#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QQuickWindow;

// The accessibility tree of a window as a screen reader walks it (what the platform bridge hands on).
namespace AccessibleTree {

// Every node under the window that is not invisible, in tree order.
QList<QAccessibleInterface *> visibleNodes(QQuickWindow *window);
// The first visible node of that role and name; null when there is none.
QAccessibleInterface *find(QQuickWindow *window, QAccessible::Role role, const QString &name);
// Does the named action (the press action unless told) on the first visible node of that role and name, as a
// screen reader does; false when there is no such node or it has no such action.
bool press(QQuickWindow *window, QAccessible::Role role, const QString &name,
           const QString &action = QAccessibleActionInterface::pressAction());
// "role:name" of every visible node, for a failure message.
QStringList describe(QQuickWindow *window);

} // namespace AccessibleTree
