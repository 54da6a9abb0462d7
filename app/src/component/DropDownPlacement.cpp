/*
 * Keeps one box, the list's place in layer coordinates, up to date. A new field or layer goes
 * through watch(), which renews the connections and then calls place(); a new height or a move
 * goes to place() directly. place() maps the field onto the layer, lets listTop() choose the side,
 * and signals only a changed result.
 */
#include "DropDownPlacement.h"

#include <algorithm>

DropDownPlacement::DropDownPlacement(QObject *parent)
    : QObject(parent)
{
}

void DropDownPlacement::setField(QQuickItem *field)
{
    if (field == m_field)
        return;
    m_field = field;
    // Places the list as well, so placed() fires before fieldChanged() and its listeners read the
    // new box.
    watch();
    emit fieldChanged();
}

void DropDownPlacement::setLayer(QQuickItem *layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    watch();
    emit layerChanged();
}

void DropDownPlacement::setListHeight(double height)
{
    if (height == m_listHeight)
        return;
    m_listHeight = height;
    place();
    emit listHeightChanged();
}

double DropDownPlacement::listTop(double fieldTop, double fieldBottom, double listHeight, double layerHeight, bool *above)
{
    const double roomBelow = layerHeight - fieldBottom;
    const double roomAbove = fieldTop;
    // With a layer of 600, a field from 500 to 540 and a list of 160, only 60 remain below but 500
    // above: the list goes up, to 340.
    const bool up = roomBelow < listHeight && (roomAbove >= listHeight || roomAbove > roomBelow);
    if (above)
        *above = up;
    const double top = up ? fieldTop - listHeight : fieldBottom;
    // With a layer of 200, a field from 60 to 100 and a list of 160, neither side fits; below has
    // more room, and 100 is pulled up to 40. The inner max keeps the upper bound from going
    // negative when the list is higher than the layer, as std::clamp needs ordered bounds.
    return std::clamp(top, 0.0, std::max(0.0, layerHeight - listHeight));
}

// Every item from the field up to the layer moves the field on the layer; a new parent changes the chain.
void DropDownPlacement::watch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    if (m_field && m_layer) {
        for (QQuickItem *item = m_field; item; item = item->parentItem()) {
            for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
                m_watches.append(connect(item, signal, this, &DropDownPlacement::place));
            m_watches.append(connect(item, &QQuickItem::parentChanged, this, &DropDownPlacement::watch));
            if (item == m_layer)
                break;
        }
        // The layer itself when it is not above the field.
        m_watches.append(connect(m_layer, &QQuickItem::heightChanged, this, &DropDownPlacement::place));
    }
    place();
}

void DropDownPlacement::place()
{
    // Without a field or a layer the box stays empty, so x, y and width read 0.
    QRectF box;
    bool above = false;
    if (m_field && m_layer) {
        const QRectF field = m_field->mapRectToItem(m_layer, QRectF(0, 0, m_field->width(), m_field->height()));
        box = QRectF(field.x(), listTop(field.top(), field.bottom(), m_listHeight, m_layer->height(), &above), field.width(), m_listHeight);
    }
    if (box == m_box && above == m_above)
        return;
    m_box = box;
    m_above = above;
    emit placed();
}
