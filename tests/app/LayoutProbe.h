#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Every fault of the laid-out items under root, shown in window, one line each: a visible text elided,
// painted beyond its box less its paddings, or outside the window (or the content of its scrolling area);
// a visible control (button, field, tap area) outside it, overlapping another control, drawn over a text
// that is not its own, or smaller than minimumTap pixels either way unless sizeFixed(its description)
// says a rule fixes its size. Items are described by kind and name, e.g. 'IconButton "Zurück"'.
QStringList layoutFaults(QQuickItem *root, QQuickWindow *window, double minimumTap,
                         const std::function<bool(const QString &item)> &sizeFixed);
