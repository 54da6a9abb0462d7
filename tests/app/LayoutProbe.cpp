#include "LayoutProbe.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>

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

bool hasTapHandler(const QQuickItem *item)
{
    const QList<QObject *> children = item->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    return std::any_of(children.begin(), children.end(), [](const QObject *child) { return child->inherits("QQuickTapHandler"); });
}

bool isControl(const QQuickItem *item)
{
    if (!item->isEnabled())
        return false;
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickComboBox") || hasTapHandler(item))
        return true;
    // A bare tap area, except one over the whole window that only keeps taps from what lies below (a
    // glass pane).
    if (!item->inherits("QQuickMouseArea"))
        return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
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

// Where a text may paint: its box less its paddings.
QRectF textRoom(const QQuickItem *text)
{
    const double left = text->property("leftPadding").toReal();
    const double top = text->property("topPadding").toReal();
    return QRectF(left, top, text->width() - left - text->property("rightPadding").toReal(),
                  text->height() - top - text->property("bottomPadding").toReal());
}

// Where a text's glyphs are: its painted size placed in its room by its alignment, in the scene, cut by
// the clipping items above it.
QRectF paintedBox(const QQuickItem *text)
{
    const QRectF room = textRoom(text);
    const double width = qMin(text->property("paintedWidth").toReal(), room.width());
    const double height = qMin(text->property("paintedHeight").toReal(), room.height());
    const int horizontal = text->property("horizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    double x = room.left();
    if (horizontal & Qt::AlignRight)
        x = room.right() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = room.left() + (room.width() - width) / 2;
    double y = room.top();
    if (vertical & Qt::AlignBottom)
        y = room.bottom() - height;
    else if (vertical & Qt::AlignVCenter)
        y = room.top() + (room.height() - height) / 2;
    return text->mapRectToScene(QRectF(x, y, width, height)).intersected(visibleBox(text));
}

// The order in which the scene graph draws the items under root: an item before its children, children
// by their z and, at equal z, in the order of their creation; a child of negative z before its parent.
QHash<const QQuickItem *, int> paintOrder(QQuickItem *root)
{
    QHash<const QQuickItem *, int> order;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        qsizetype i = 0;
        for (; i < children.size() && children.at(i)->z() < 0; ++i)
            visit(children.at(i));
        order.insert(item, int(order.size()));
        for (; i < children.size(); ++i)
            visit(children.at(i));
    };
    visit(root);
    return order;
}

// Whether an item is raised above its siblings by z; a list view's rows, which it raises itself, are not.
bool isRaised(const QQuickItem *item)
{
    const QQuickItem *parent = item->parentItem();
    const bool row = parent && parent->parentItem() && parent->parentItem()->inherits("QQuickFlickable")
                     && parent->parentItem()->property("contentItem").value<QQuickItem *>() == parent;
    return item->z() > 0 && !row;
}

bool isOpaqueFill(const QQuickItem *item)
{
    return item->inherits("QQuickRectangle") && item->property("color").value<QColor>().alphaF() > 0.99 && effectiveOpacity(item) > 0.99;
}

// Whether upper, drawn after lower, lies on a raised opaque layer of its own (an open list, raised above
// its siblings by z): the layer hides lower there instead of clashing with it.
bool hiddenBeneath(const QQuickItem *upper, const QQuickItem *lower)
{
    bool raised = false;
    bool opaque = false;
    for (const QQuickItem *item = upper; item && !isAncestor(item, lower); item = item->parentItem()) {
        raised = raised || isRaised(item);
        opaque = opaque || isOpaqueFill(item);
    }
    return raised && opaque;
}

// The clipping item that cuts a raised item (an open list, raised above its siblings by z) or what it holds,
// or null: what floats over its screen must show whole.
const QQuickItem *cutRaised(const QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    bool raised = isRaised(item);
    for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (raised && parent->clip() && !parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())).adjusted(-1, -1, 1, 1).contains(box))
            return parent;
        raised = raised || isRaised(parent);
    }
    return nullptr;
}

bool overlaps(const QRectF &a, const QRectF &b, double slack)
{
    const QRectF overlap = a.intersected(b);
    return overlap.width() > slack && overlap.height() > slack;
}

} // namespace

QStringList layoutFaults(QQuickItem *root, QQuickWindow *window, double minimumTap,
                         const std::function<bool(const QString &item)> &sizeFixed)
{
    QStringList faults;
    QList<QQuickItem *> items{root};
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items.at(i)->childItems());
    const QHash<const QQuickItem *, int> order = paintOrder(root);
    // The one of a and b drawn later, then the other.
    const auto upperFirst = [&order](QQuickItem *a, QQuickItem *b) {
        return order.value(a) > order.value(b) ? std::pair{a, b} : std::pair{b, a};
    };
    QList<QQuickItem *> controls;
    QList<QQuickItem *> texts;
    constexpr double slack = 1.0;
    for (QQuickItem *item : std::as_const(items)) {
        if (!shown(item))
            continue;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF area = reachableArea(item, window).adjusted(-slack, -slack, slack, slack);
        if (const QQuickItem *clipper = cutRaised(item); clipper && (item->inherits("QQuickText") || isControl(item)))
            faults.append(describe(item) + QStringLiteral(" is cut off by ") + describe(clipper));
        if (item->inherits("QQuickText")) {
            if (item->property("text").toString().trimmed().isEmpty())
                continue;
            if (item->property("truncated").toBool())
                faults.append(describe(item) + QStringLiteral(" is elided"));
            // The painted text keeps within the box less its paddings.
            const double scale = box.width() / item->width();
            const double paintedWidth = item->property("paintedWidth").toReal() * scale;
            const double paintedHeight = item->property("paintedHeight").toReal() * scale;
            const double roomWidth = textRoom(item).width() * scale;
            const double roomHeight = textRoom(item).height() * scale;
            if (paintedWidth > roomWidth + slack || paintedHeight > roomHeight + slack)
                faults.append(describe(item) + QStringLiteral(" paints %1x%2 in a room of %3x%4")
                                                   .arg(paintedWidth).arg(paintedHeight).arg(roomWidth).arg(roomHeight));
            if (!area.contains(box))
                faults.append(describe(item) + QStringLiteral(" lies outside the window"));
            texts.append(item);
            continue;
        }
        // A scrolling area inside another one (an open list in a form) must itself lie where it is seen.
        if (item->inherits("QQuickFlickable") && !area.contains(box))
            faults.append(describe(item) + QStringLiteral(" at %1,%2 %3x%4 lies outside the window")
                                               .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
        if (!isControl(item))
            continue;
        if (!area.contains(box))
            faults.append(describe(item) + QStringLiteral(" at %1,%2 %3x%4 lies outside the window")
                                               .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
        if (!sizeFixed(describe(item)) && (box.width() + 0.25 < minimumTap || box.height() + 0.25 < minimumTap))
            faults.append(describe(item) + QStringLiteral(" is %1x%2, a tap target needs %3")
                                               .arg(box.width()).arg(box.height()).arg(qRound(minimumTap)));
        controls.append(item);
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto [upper, lower] = upperFirst(controls.at(i), controls.at(j));
            if (isAncestor(upper, lower) || isAncestor(lower, upper) || hiddenBeneath(upper, lower))
                continue;
            const QRectF upperBox = visibleBox(upper);
            const QRectF lowerBox = visibleBox(lower);
            // A larger tap area around a button does what the button does.
            if ((upper->inherits("QQuickMouseArea") && upperBox.contains(lowerBox)) || (lower->inherits("QQuickMouseArea") && lowerBox.contains(upperBox)))
                continue;
            if (overlaps(upperBox, lowerBox, slack))
                faults.append(describe(upper) + QStringLiteral(" and ") + describe(lower) + QStringLiteral(" overlap"));
        }
    }
    // A drawn control and a text that is not its own label hide part of each other; a bare tap area draws
    // nothing.
    for (QQuickItem *control : std::as_const(controls)) {
        for (QQuickItem *text : std::as_const(texts)) {
            if (control->inherits("QQuickMouseArea") || isAncestor(control, text) || isAncestor(text, control))
                continue;
            const auto [upper, lower] = upperFirst(control, text);
            if (hiddenBeneath(upper, lower))
                continue;
            const QRectF room = text->mapRectToScene(textRoom(text));
            if (overlaps(visibleBox(control), room.intersected(visibleBox(text)), slack))
                faults.append(describe(upper) + QStringLiteral(" covers ") + describe(lower));
        }
    }
    // Two texts drawn over each other.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const auto [upper, lower] = upperFirst(texts.at(i), texts.at(j));
            if (isAncestor(upper, lower) || isAncestor(lower, upper) || hiddenBeneath(upper, lower))
                continue;
            if (overlaps(paintedBox(upper), paintedBox(lower), slack))
                faults.append(describe(upper) + QStringLiteral(" is drawn over ") + describe(lower));
        }
    }
    return faults;
}
