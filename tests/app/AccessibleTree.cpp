/*
 * Lets tests look up and operate controls through Qt's accessibility interfaces. Each call walks
 * the window's tree afresh through visibleNodes, so results reflect the state at that moment.
 */
#include "AccessibleTree.h"

#include <QQuickWindow>

namespace {

// Appends a child before its own children, which gives tree order; the starting node itself is
// left out.
void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i)) {
            out.append(child);
            collect(child, out);
        }
    }
}

} // namespace

namespace AccessibleTree {

QList<QAccessibleInterface *> visibleNodes(QQuickWindow *window)
{
    QList<QAccessibleInterface *> nodes;
    collect(QAccessible::queryAccessibleInterface(window), nodes);
    QList<QAccessibleInterface *> shown;
    // Filters each node by its own state only: a node under an invisible parent is kept unless it
    // is marked invisible itself.
    for (QAccessibleInterface *node : std::as_const(nodes))
        if (!node->state().invisible)
            shown.append(node);
    return shown;
}

QAccessibleInterface *find(QQuickWindow *window, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *node : visibleNodes(window))
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}

bool press(QQuickWindow *window, QAccessible::Role role, const QString &name, const QString &action)
{
    QAccessibleInterface *node = find(window, role, name);
    if (!node || !node->actionInterface() || !node->actionInterface()->actionNames().contains(action))
        return false;
    // doAction reports nothing back, so true means the action was offered and requested, not that
    // it had an effect.
    node->actionInterface()->doAction(action);
    return true;
}

QStringList describe(QQuickWindow *window)
{
    QStringList lines;
    for (QAccessibleInterface *node : visibleNodes(window))
        lines.append(QString::number(node->role()) + QLatin1Char(':') + node->text(QAccessible::Name));
    return lines;
}

} // namespace AccessibleTree
