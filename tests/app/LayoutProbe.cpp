/*
 * Checks a laid-out QML tree by geometry and reports what a user could not read or tap.
 * layoutFaults() flattens the tree, tests the shown items one by one while sorting them into
 * controls and texts, then compares controls with each other and with the texts. Boxes are
 * compared in scene coordinates, so items from different parents, scaled or scrolled, can be
 * measured against each other. Private Qt Quick types are recognised by class name through
 * inherits().
 */
#include "LayoutProbe.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

namespace {

double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// isVisible() already takes hidden ancestors into account, but not transparent ones, which is why
// the opacity is tested separately.
bool shown(const QQuickItem *item)
{
    return item->isVisible() && effectiveOpacity(item) > 0.01 && item->width() > 0 && item->height() > 0;
}

// The scrolling area an item sits in, or null.
QQuickItem *flickableOf(const QQuickItem *item)
{
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->inherits("QQuickFlickable"))
            return parent;
    return nullptr;
}

// Decides which items the size and overlap rules apply to. A disabled item is no tap target and is
// left out, whatever its type.
bool isControl(const QQuickItem *item)
{
    if (!item->isEnabled())
        return false;
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickComboBox"))
        return true;
    // A bare tap area, except one over the whole window that only keeps taps from what lies below (a
    // glass pane).
    if (!item->inherits("QQuickMouseArea"))
        return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // In a window of 360 by 640, a mouse area from 0,0 to 360,640 or beyond is not a control,
    // while one that leaves a strip of the window free is.
    return !box.contains(QRectF(QPointF(0, 0), item->window()->size()));
}

// Builds the text used in fault lines and passed to sizeFixed(). The name is the first that is not
// empty of objectName, accessibleName and text; an item with none is named after its parent,
// recursively, as "in ...".
QString describe(const QQuickItem *item)
{
    QString name = item->objectName();
    for (const char *property : {"accessibleName", "text"}) {
        if (name.isEmpty())
            name = item->property(property).toString();
    }
    if (name.isEmpty() && item->parentItem())
        name = QStringLiteral("in ") + describe(item->parentItem());
    QString kind = QString::fromLatin1(item->metaObject()->className());
    // The class name of a QML type carries a suffix after '_', as in "IconButton_QMLTYPE_12",
    // which becomes "IconButton". Without a '_' the index is -1 and left() keeps the whole name.
    kind = kind.left(kind.indexOf(QLatin1Char('_')));
    // The style block is the first alternative, so that its contents go along with its tags; the
    // second would remove the tags alone and leave the rules in the name. "<b>Über</b>" becomes
    // "Über".
    static const QRegularExpression markup(QStringLiteral("<style>.*</style>|<[^>]*>|\\s+"));
    name = name.replace(markup, QStringLiteral(" ")).simplified();
    return QStringLiteral("%1 \"%2\"").arg(kind, name.left(40));
}

// The part of an item on screen: its box cut by every clipping item above it (a scrolling area).
QRectF visibleBox(const QQuickItem *item)
{
    QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // An item scrolled out of its area ends up with an empty box and so overlaps nothing.
    for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->clip())
            box = box.intersected(parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())));
    return box;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent == ancestor)
            return true;
    return false;
}

// The place where an item must lie to be seen: the window, or the whole content of its scrolling area.
QRectF reachableArea(const QQuickItem *item, const QQuickWindow *window)
{
    if (QQuickItem *flickable = flickableOf(item)) {
        auto *content = flickable->property("contentItem").value<QQuickItem *>();
        // The larger of viewport and content counts, because content smaller than the viewport, or
        // of unset size, still leaves the viewport to lie in.
        const QRectF all(0, 0, qMax(flickable->width(), flickable->property("contentWidth").toReal()),
                         qMax(flickable->height(), flickable->property("contentHeight").toReal()));
        // The content item moves when the area is scrolled, so the mapped rectangle moves with the
        // items in it and the result does not depend on the scroll position.
        return content->mapRectToScene(all);
    }
    return QRectF(QPointF(0, 0), window->size());
}

} // namespace

// Returns an empty list when the layout passes. One item can add several lines, and the search
// goes on after a fault, so a single run shows them together.
QStringList layoutFaults(QQuickItem *root, QQuickWindow *window, double minimumTap,
                         const std::function<bool(const QString &item)> &sizeFixed)
{
    QStringList faults;
    QList<QQuickItem *> items{root};
    // Walks the tree breadth first while the list grows. The loop uses an index and reads size()
    // again, because appending may move the list's storage.
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items.at(i)->childItems());
    QList<QQuickItem *> controls;
    QList<QQuickItem *> texts;
    constexpr double slack = 1.0;
    for (QQuickItem *item : std::as_const(items)) {
        // The children of an item that is not shown are in the list themselves and are judged on
        // their own.
        if (!shown(item))
            continue;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF area = reachableArea(item, window).adjusted(-slack, -slack, slack, slack);
        if (item->inherits("QQuickText")) {
            if (item->property("text").toString().trimmed().isEmpty())
                continue;
            if (item->property("truncated").toBool())
                faults.append(describe(item) + QStringLiteral(" is elided"));
            // The painted text keeps within the box less its paddings.
            const double scale = box.width() / item->width();
            // The painted size is in the item's own units and the box in scene units. A text 100
            // wide shown at 50 has scale 0.5; 120 painted becomes 60, which is more than a room of
            // 50 plus the slack. The scale comes from the width and serves for the height as well.
            const double paintedWidth = item->property("paintedWidth").toReal() * scale;
            const double paintedHeight = item->property("paintedHeight").toReal() * scale;
            const double roomWidth = box.width() - (item->property("leftPadding").toReal() + item->property("rightPadding").toReal()) * scale;
            const double roomHeight = box.height() - (item->property("topPadding").toReal() + item->property("bottomPadding").toReal()) * scale;
            if (paintedWidth > roomWidth + slack || paintedHeight > roomHeight + slack)
                faults.append(describe(item) + QStringLiteral(" paints %1x%2 in a room of %3x%4")
                                                   .arg(paintedWidth).arg(paintedHeight).arg(roomWidth).arg(roomHeight));
            if (!area.contains(box))
                faults.append(describe(item) + QStringLiteral(" lies outside the window"));
            texts.append(item);
            // A text ends here and is not tested as a control.
            continue;
        }
        if (!isControl(item))
            continue;
        if (!area.contains(box))
            faults.append(describe(item) + QStringLiteral(" at %1,%2 %3x%4 lies outside the window")
                                               .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
        // A quarter pixel absorbs rounding: against a minimum of 48, a width of 47.8 passes and
        // 47.7 is reported.
        if (!sizeFixed(describe(item)) && (box.width() + 0.25 < minimumTap || box.height() + 0.25 < minimumTap))
            faults.append(describe(item) + QStringLiteral(" is %1x%2, a tap target needs %3")
                                               .arg(box.width()).arg(box.height()).arg(qRound(minimumTap)));
        controls.append(item);
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting after i compares a pair once and spares a control from being compared with
        // itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QQuickItem *a = controls.at(i);
            QQuickItem *b = controls.at(j);
            // A control inside another one overlaps it by design.
            if (isAncestor(a, b) || isAncestor(b, a))
                continue;
            const QRectF boxA = visibleBox(a);
            const QRectF boxB = visibleBox(b);
            // A larger tap area around a button does what the button does.
            if ((a->inherits("QQuickMouseArea") && boxA.contains(boxB)) || (b->inherits("QQuickMouseArea") && boxB.contains(boxA)))
                continue;
            const QRectF overlap = boxA.intersected(boxB);
            // Both sides must exceed the slack, so neighbours that share an edge or a one-pixel
            // border do not count.
            if (overlap.width() > slack && overlap.height() > slack)
                faults.append(describe(a) + QStringLiteral(" and ") + describe(b) + QStringLiteral(" overlap"));
        }
    }
    // A drawn control over a text that is not its own label hides part of it; a bare tap area draws nothing.
    for (QQuickItem *control : std::as_const(controls)) {
        for (QQuickItem *text : std::as_const(texts)) {
            if (control->inherits("QQuickMouseArea") || isAncestor(control, text) || isAncestor(text, control))
                continue;
            // Where the text may paint: its box less its paddings.
            const QRectF room = text->mapRectToScene(QRectF(text->property("leftPadding").toReal(), text->property("topPadding").toReal(),
                                                            text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal(),
                                                            text->height() - text->property("topPadding").toReal() - text->property("bottomPadding").toReal()));
            // The text's room is also cut by its clipping ancestors, so a control over a part that
            // is scrolled away covers nothing.
            const QRectF overlap = visibleBox(control).intersected(room.intersected(visibleBox(text)));
            if (overlap.width() > slack && overlap.height() > slack)
                faults.append(describe(control) + QStringLiteral(" covers ") + describe(text));
        }
    }
    return faults;
}

