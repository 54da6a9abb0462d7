#include "FocusFence.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// Whether item shows the focus it holds as keyboard focus (a Quick Controls control reached by Tab).
bool hasVisualFocus(const QQuickItem *item)
{
    return item && item->property("visualFocus").toBool();
}

// The engaged fences of every window, in the order they were engaged.
QList<FocusFence *> &engagedFences()
{
    static QList<FocusFence *> fences;
    return fences;
}

} // namespace

FocusFence::FocusFence(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

FocusFence::~FocusFence()
{
    release();
}

void FocusFence::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (isComponentComplete()) {
        if (m_active)
            engage();
        else
            release();
    }
    emit activeChanged();
}

void FocusFence::setInitialFocus(QQuickItem *item)
{
    if (m_initialFocus == item)
        return;
    m_initialFocus = item;
    emit initialFocusChanged();
}

void FocusFence::setBlocking(bool blocking)
{
    if (m_blocking == blocking)
        return;
    m_blocking = blocking;
    emit blockingChanged();
}

void FocusFence::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    emit levelChanged();
}

FocusFence *FocusFence::decider(const QQuickWindow *window)
{
    FocusFence *top = nullptr;
    for (FocusFence *fence : std::as_const(engagedFences()))
        if (fence->m_window == window && (!top || fence->m_level >= top->m_level))
            top = fence;
    return top;
}

bool FocusFence::decides() const
{
    return decider(m_window) == this;
}

void FocusFence::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_active)
        engage();
}

void FocusFence::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !isComponentComplete())
        return;
    release();
    if (value.window && m_active)
        engage();
}

bool FocusFence::encloses(const QQuickItem *item) const
{
    return item && (item == this || isAncestorOf(item));
}

bool FocusFence::isTabStopInside(const QQuickItem *item) const
{
    return item && item != this && isAncestorOf(item) && item->activeFocusOnTab() && item->isVisible()
        && item->isEnabled();
}

QQuickItem *FocusFence::nextTabStop(QQuickItem *from, bool forward) const
{
    if (!window())
        return nullptr;
    QQuickItem *start = from ? from : const_cast<FocusFence *>(this);
    QQuickItem *item = start;
    // The window's chain is a ring; a fence holds part of it. Walk it at most once around.
    for (int step = 0; step < 10000; ++step) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == start)
            return isTabStopInside(start) ? start : nullptr;
        if (isTabStopInside(item))
            return item;
    }
    return nullptr;
}

QQuickItem *FocusFence::firstControl() const
{
    QQuickItem *first = nextTabStop(const_cast<FocusFence *>(this), true);
    for (QQuickItem *item = first; item;) {
        if (item->metaObject()->indexOfProperty("visualFocus") >= 0)
            return item;
        item = nextTabStop(item, true);
        if (item == first)
            break;
    }
    return nullptr;
}

void FocusFence::engage()
{
    if (m_engaged || !window() || (!m_blocking && !nextTabStop(this, true)))
        return;
    m_engaged = true;
    engagedFences().append(this);
    m_window = window();
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    QQuickItem *current = m_window->activeFocusItem();
    if (!encloses(current)) {
        m_previousFocus = current;
        m_previousByKeyboard = hasVisualFocus(current);
    }
    focusInside();
}

void FocusFence::release()
{
    if (!m_engaged)
        return;
    m_engaged = false;
    engagedFences().removeAll(this);
    if (m_window)
        m_window->removeEventFilter(this);
    // The focus goes back when it was inside, or was lost with the fence's items: a pop-up's drawing goes
    // with its fence, and the window settles the focus of a removed item only after the fence is gone. So
    // the step is queued, and taken when the focus is then still on no tab stop or inside this fence.
    QPointer<QQuickItem> previous = m_previousFocus;
    m_previousFocus.clear();
    QPointer<QQuickWindow> window = m_window;
    QQuickItem *current = window ? window->activeFocusItem() : nullptr;
    if (!previous || !window || (current && !encloses(current) && current->activeFocusOnTab()))
        return;
    const Qt::FocusReason reason = m_previousByKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason;
    QPointer<FocusFence> self = this;
    QMetaObject::invokeMethod(
        previous,
        [previous, window, reason, self] {
            QQuickItem *now = window ? window->activeFocusItem() : nullptr;
            const bool lost = !now || !now->activeFocusOnTab() || (self && !self->m_engaged && self->encloses(now));
            const FocusFence *fence = decider(window);
            if (!lost || (fence && !fence->encloses(previous)) || previous->window() != window)
                return;
            // A control that went meanwhile (a used joker hides) leaves the keys with what holds it: the
            // screen around it still takes its keys.
            QQuickItem *target = previous;
            while (target && !(target->isVisible() && target->isEnabled()))
                target = target->parentItem();
            if (target)
                target->forceActiveFocus(target == previous ? reason : Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void FocusFence::focusInside()
{
    if (!m_window || !decides() || encloses(m_window->activeFocusItem()))
        return;
    // A focus: true inside the fence's focus scopes names the item to start on.
    QQuickItem *scoped = scopedFocusItem();
    while (scoped && scoped->isFocusScope() && scoped->scopedFocusItem())
        scoped = scoped->scopedFocusItem();
    QQuickItem *target = isTabStopInside(m_initialFocus) ? m_initialFocus.data()
        : isTabStopInside(scoped)                        ? scoped
                                                         : firstControl();
    (target ? target : this)->forceActiveFocus(Qt::OtherFocusReason);
}

bool FocusFence::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QQuickItem::eventFilter(watched, event);
    if (!decides())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QQuickItem *current = m_window->activeFocusItem();
    const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (tab) {
        if (event->type() == QEvent::KeyPress) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QQuickItem *next = nextTabStop(encloses(current) ? current : this, forward))
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    if (encloses(current) && current != this)
        return false;
    // A key aimed beneath the fence (or at the fence itself) acts on nothing.
    if (event->type() == QEvent::KeyPress)
        focusInside();
    return true;
}
