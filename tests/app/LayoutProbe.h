#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Every fault of the laid-out items under root, shown in window, one line each: a visible text elided,
// painted beyond its box less its paddings, outside the window (or the content of its scrolling area), or
// drawn over another text; a visible control (button, field, tap area, item with a tap handler) or a
// scrolling area outside it; a control overlapping another control, or over or under a text that is not
// its own; a control smaller than minimumTap pixels either way unless sizeFixed(its description) says a
// rule fixes its size. Items are drawn in the scene graph's order; what lies beneath a raised opaque layer
// (an open list) is hidden by it and clashes with nothing on it, and
// what such a layer holds must not be cut by a clipping item around it. Items are described by kind and name,
// e.g. 'IconButton "Zurück"'.
QStringList layoutFaults(QQuickItem *root, QQuickWindow *window, double minimumTap,
                         const std::function<bool(const QString &item)> &sizeFixed);
