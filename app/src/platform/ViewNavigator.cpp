#include "ViewNavigator.h"

#include <QDebug>
#include <algorithm>
#include <QMetaProperty>

ViewNavigator::ViewNavigator(QObject *parent)
    : QObject(parent)
{
}

ViewNavigator::~ViewNavigator()
{
    // Screens own their pop-ups, which leave the pop-up list as they go: the screens go first, while the
    // list still exists.
    m_active.reset();
    // Left to the implicit member destruction, m_popups would go first, as it is declared after
    // both screen members.
    m_retired.clear();
}

void ViewNavigator::registerView(const QString &name, const QUrl &qmlSource, Factory factory)
{
    // Registering a name again replaces its source and factory.
    m_registry.insert(name, Registration{qmlSource, std::move(factory)});
}

QUrl ViewNavigator::qmlSourceOf(const QString &name) const
{
    return m_registry.value(name).qmlSource;
}

Screen *ViewNavigator::createDetached(const QString &name, const QVariantMap &data)
{
    auto it = m_registry.constFind(name);
    if (it == m_registry.constEnd())
        return nullptr;
    Screen *view = it->factory();
    view->screenObject()->setObjectName(name);
    view->attach(this, data);
    return view;
}

QUrl ViewNavigator::activeViewSource() const
{
    return m_entries.isEmpty() ? QUrl() : qmlSourceOf(m_entries.last().name);
}

QString ViewNavigator::activeViewName() const
{
    return m_entries.isEmpty() ? QString() : m_entries.last().name;
}

void ViewNavigator::pushView(const QString &name, const QVariantMap &data, int fadeMs)
{
    // Because of this check m_entries holds registered names only, which showTop() relies on when
    // it uses the built screen without a null test.
    if (!hasView(name)) {
        qWarning().noquote() << "navigator: no screen named" << name;
        return;
    }
    m_entries.append(Entry{name, data});
    m_fadeMs = fadeMs;
    showTop();
}

void ViewNavigator::popView()
{
    if (m_entries.size() < 2)
        return;
    m_entries.removeLast();
    m_fadeMs = DEFAULT_FADE_MS;
    showTop();
}

void ViewNavigator::popToFirstView()
{
    if (m_entries.size() < 2)
        return;
    // From depth 4 this goes straight to 1; the screens between are never built.
    m_entries.resize(1);
    m_fadeMs = DEFAULT_FADE_MS;
    showTop();
}

void ViewNavigator::backKeyPressed(QObject *event)
{
    // A pop-up with an invokable onBackKey() that returns true takes the key, the topmost first.
    for (auto it = m_popups.crbegin(); it != m_popups.crend(); ++it) {
        bool taken = false;
        // The call fails for a pop-up without such a method, taken stays false and the next one
        // below is asked.
        if (it->object && QMetaObject::invokeMethod(it->object, "onBackKey", Qt::DirectConnection, Q_RETURN_ARG(bool, taken))
            && taken)
            return;
    }
    if (m_active)
        m_active->onBackButton(event);
}

void ViewNavigator::transitionFinished()
{
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        const QObject *view = (*it)->screenObject();
        const bool reported = m_drawing.contains(view);
        const bool drawn = reported && m_drawing.value(view);
        const bool last = std::next(it) == m_retired.end();
        // A reported screen stays while its item lives. An unreported one stays only while it is
        // the newest retired: with A's item gone and B and C never reported, A and B are freed and
        // C is kept.
        if (drawn || (!reported && last)) {
            ++it;
        } else {
            // The entry goes with its screen, or a later screen at the same address would inherit
            // it.
            m_drawing.remove(view);
            it = m_retired.erase(it);
        }
    }
}

void ViewNavigator::drawnBy(QObject *view, QObject *item)
{
    if (!view || !item)
        return;
    m_drawing.insert(view, item);
    // Freed on the next turn of the event loop: the item's own bindings are torn down by then.
    connect(item, &QObject::destroyed, this, [this, view] {
        const auto retired = std::find_if(m_retired.begin(), m_retired.end(),
                                          [view](const std::unique_ptr<Screen> &screen) { return screen->screenObject() == view; });
        // The screen is still active or already freed. If active, its cleared item pointer remains
        // in m_drawing, so transitionFinished() frees the screen once it has retired. The captured
        // view is only compared as an address here.
        if (retired == m_retired.end())
            return;
        m_drawing.remove(view);
        m_retired.erase(retired);
    }, Qt::QueuedConnection);
}

void ViewNavigator::showTop()
{
    transitionFinished();
    retireActive();
    const Entry entry = m_entries.last();
    m_active.reset(createDetached(entry.name, entry.data));
    // A screen may change the top while its own arrival is announced (the home screen whose layout,
    // built on the announcement, opens the join screen): that change is announced once this one is done,
    // so that no listener hears of a screen while it is still taking in the one before.
    if (m_announcing) {
        m_announceAgain = true;
        return;
    }
    m_announcing = true;
    do {
        m_announceAgain = false;
        emit activeViewChanged();
    } while (m_announceAgain);
    m_announcing = false;
    if (!m_stageCovered)
        m_active->viewShown();
}

void ViewNavigator::uncoverStage()
{
    if (!m_stageCovered)
        return;
    m_stageCovered = false;
    if (m_active)
        m_active->viewShown();
}

void ViewNavigator::retireActive()
{
    if (!m_active)
        return;
    // The leaving screen stays drawable for its fade-out, but does nothing any more.
    m_active->leaveStack();
    m_retired.push_back(std::move(m_active));
}

QList<QObject *> ViewNavigator::popups() const
{
    QList<QObject *> result;
    for (const Popup &popup : m_popups)
        if (popup.object)
            result.append(popup.object.data());
    return result;
}

bool ViewNavigator::modalPopupOpen() const
{
    for (const Popup &popup : m_popups)
        if (popup.object && popup.modal)
            return true;
    return false;
}

void ViewNavigator::addPopup(QObject *popup, bool modal)
{
    if (!popup)
        return;
    m_popups.append(Popup{popup, modal});
    connect(popup, &QObject::destroyed, this, [this, popup] { removePopup(popup); });
    const QMetaObject *meta = popup->metaObject();
    const QMetaProperty opacity = meta->property(meta->indexOfProperty("opacity"));
    // The pop-up's class is known only at run time, so the signal is looked up by property. A
    // missing property gives an invalid QMetaProperty without a notify signal. updateDimOpacity()
    // has to stay a slot to be found by name.
    if (opacity.hasNotifySignal())
        connect(popup, opacity.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("updateDimOpacity()")));
    emit popupsChanged();
    updateDimOpacity();
}

void ViewNavigator::removePopup(QObject *popup)
{
    // During destroyed() the QPointer is already null, so the address alone would not match;
    // entries with a null object are removed as well.
    const auto removed = m_popups.removeIf([popup](const Popup &p) { return !p.object || p.object == popup; });
    if (removed > 0) {
        emit popupsChanged();
        updateDimOpacity();
    }
}

void ViewNavigator::updateDimOpacity()
{
    double dim = 0;
    for (auto popup = m_popups.crbegin(); popup != m_popups.crend(); ++popup) {
        if (popup->object && popup->modal) {
            const QVariant opacity = popup->object->property("opacity");
            dim = opacity.isValid() ? opacity.toDouble() : 1;
            break;
        }
    }
    // qFuzzyCompare() is relative and of no use near 0, so both sides are raised by 1.
    if (qFuzzyCompare(dim + 1, m_dimOpacity + 1))
        return;
    m_dimOpacity = dim;
    emit dimOpacityChanged();
}
