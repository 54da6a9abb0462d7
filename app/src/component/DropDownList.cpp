/*
 * Keeps the items, selection and open state of a drop-down list and signals each change to the QML
 * that draws it. setItems() derives the titles and resets the selection; toggle(), pressRow() and
 * pick() then follow the player's taps. The private setters signal only real changes, so they can
 * be called freely as resets.
 */
#include "DropDownList.h"

#include "util/PropertyColors.h"

#include <QMetaProperty>

#include <algorithm>

namespace {
// Tries a plain text, then a map's "title" entry, then a gadget's "title" property; an item that
// has none of these gets an empty title.
QString titleOf(const QVariant &item)
{
    if (item.typeId() == QMetaType::QString)
        return item.toString();
    if (item.typeId() == QMetaType::QVariantMap)
        return item.toMap().value(QStringLiteral("title")).toString();
    if (const QMetaObject *meta = item.metaType().metaObject()) {
        const int index = meta->indexOfProperty("title");
        if (index >= 0)
            return meta->property(index).readOnGadget(item.constData()).toString();
    }
    return QString();
}
} // namespace

DropDownList::DropDownList(const ModelConfig &config, QObject *parent)
    : QObject(parent)
{
    const PropertyColors colors(config);
    m_alpha = colors.alpha(QStringLiteral("inputBackgroundAlpha"), 1);
    m_arrowColor = colors.color(QStringLiteral("inputBackgroundColor"), QStringLiteral("#1F56B5"));
}

void DropDownList::setItems(const QVariantList &items)
{
    setOpen(false);
    setPressedRow(-1);
    const int before = m_selectedIndex;
    // Read before m_items and m_titles are replaced, as it looks up the old list.
    const QString beforeTitle = selectedTitle();
    m_items = items;
    m_titles.clear();
    for (const QVariant &item : items)
        m_titles.append(titleOf(item));
    emit itemsChanged();
    m_selectedIndex = items.isEmpty() ? -1 : 0;
    // The index often stays 0 from one list to the next, so a different title at that index also
    // counts as a change.
    if (m_selectedIndex != before || selectedTitle() != beforeTitle)
        emit selectedIndexChanged();
}

int DropDownList::visibleRows() const
{
    return std::min(count(), MAX_ROWS);
}

void DropDownList::setSelectedIndex(int index)
{
    if (index < 0 || index >= count() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void DropDownList::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        setOpen(false);
        setPressedRow(-1);
    }
    emit enabledChanged();
    // With a configured alpha of 0.5 the drawn opacity is the same enabled or disabled, so there
    // is nothing to signal.
    if (m_alpha != DISABLED_OPACITY)
        emit opacityChanged();
}

void DropDownList::toggle()
{
    if (m_open) {
        close();
        return;
    }
    if (!m_enabled || m_items.isEmpty())
        return;
    // The upper bound keeps the open list full: with 10 items and 4 visible rows, selected row 8
    // gives first row 6, so rows 6 to 9 show. It is 0 for a list of up to 4 items.
    const int first = std::clamp(m_selectedIndex, 0, count() - visibleRows());
    if (first != m_firstVisibleRow) {
        m_firstVisibleRow = first;
        emit firstVisibleRowChanged();
    }
    setOpen(true);
}

void DropDownList::close()
{
    setPressedRow(-1);
    setOpen(false);
}

void DropDownList::pressRow(int row)
{
    if (m_open && m_enabled && row >= 0 && row < count())
        setPressedRow(row);
}

void DropDownList::releasePress()
{
    setPressedRow(-1);
}

void DropDownList::pick(int row)
{
    if (!m_open || !m_enabled || row < 0 || row >= count())
        return;
    // Closing comes first, so handlers of the selection signals find the list closed; tapping the
    // row already selected does nothing but close it.
    close();
    if (row == m_selectedIndex)
        return;
    m_selectedIndex = row;
    emit selectedIndexChanged();
    emit picked(row);
}

void DropDownList::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

void DropDownList::setPressedRow(int row)
{
    if (row == m_pressedRow)
        return;
    m_pressedRow = row;
    emit pressedRowChanged();
}
