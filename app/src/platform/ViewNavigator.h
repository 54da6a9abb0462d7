#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

#include "Screen.h"

// The app's stack of screens, which it knows only as Screen and builds through registered factories. Only the top screen exists: a screen that gets covered is dropped, and
// built anew from its entry (name and data) when it returns. QML shows activeView with a cross-fade.
// Also holds the list of open pop-ups, which QML renders above the screens.
class ViewNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one navigator per app")
    Q_PROPERTY(QObject *activeView READ activeView NOTIFY activeViewChanged)
    Q_PROPERTY(QUrl activeViewSource READ activeViewSource NOTIFY activeViewChanged)
    Q_PROPERTY(QString activeViewName READ activeViewName NOTIFY activeViewChanged)
    Q_PROPERTY(int depth READ depth NOTIFY activeViewChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration NOTIFY activeViewChanged)
    Q_PROPERTY(QList<QObject *> popups READ popups NOTIFY popupsChanged)
    Q_PROPERTY(bool modalPopupOpen READ modalPopupOpen NOTIFY popupsChanged)
    Q_PROPERTY(double dimOpacity READ dimOpacity NOTIFY dimOpacityChanged)
public:
    // Builds a new screen, which the caller of the factory owns.
    using Factory = std::function<Screen *()>;
    struct Entry {
        QString name;
        QVariantMap data;
    };

    explicit ViewNavigator(QObject *parent = nullptr);
    ~ViewNavigator() override;

    // Where the navigator learns the device class ("phone" or "tablet") that pop-ups take when they
    // open; without one they take an empty class.
    void setDeviceClassSource(std::function<QString()> source) { m_deviceClass = std::move(source); }
    QString deviceClass() const { return m_deviceClass ? m_deviceClass() : QString(); }

    // Makes a screen known by name: how to build it and the QML file that draws it.
    void registerView(const QString &name, const QUrl &qmlSource, Factory factory);
    bool hasView(const QString &name) const { return m_registry.contains(name); }
    QStringList viewNames() const { return m_registry.keys(); }
    QUrl qmlSourceOf(const QString &name) const;
    // Builds a screen that is not put on the stack (the self-test does this); the caller owns it. Null
    // for an unknown name.
    Screen *createDetached(const QString &name, const QVariantMap &data = {});
    // The same as the screen class T (a QObject), or null when the screen is of another class (and then
    // destroyed again).
    template <class T>
    T *createDetachedAs(const QString &name, const QVariantMap &data = {})
    {
        Screen *screen = createDetached(name, data);
        T *typed = screen ? qobject_cast<T *>(screen->screenObject()) : nullptr;
        if (screen && !typed)
            delete screen;
        return typed;
    }

    // The screen on top as QML draws it; null before the first push.
    QObject *activeView() const { return m_active ? m_active->screenObject() : nullptr; }
    QUrl activeViewSource() const;
    QString activeViewName() const;
    int depth() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }

    // The cross-fade of a screen change unless the push names its own.
    static constexpr int DEFAULT_FADE_MS = 300;
    // How long the cross-fade to the active screen lasts, in milliseconds.
    int fadeDuration() const { return m_fadeMs; }
    // An unknown name is logged and ignored. fadeMs is the cross-fade to the new screen.
    Q_INVOKABLE void pushView(const QString &name, const QVariantMap &data = {}, int fadeMs = DEFAULT_FADE_MS);
    // Removes the top screen and rebuilds the one below; the first screen is never popped.
    Q_INVOKABLE void popView();
    Q_INVOKABLE void popToFirstView();
    // The device's back key (Escape on the desktop): the top screen's back action, unless an open pop-up
    // with an invokable "bool onBackKey()" takes it (the topmost such pop-up that returns true).
    Q_INVOKABLE void backKeyPressed(QObject *event = nullptr);
    // While the stage is covered (by the start-up image), screens are built but not shown: the active
    // screen's viewShown() waits until uncoverStage(), which shows it. The stage starts uncovered.
    void coverStage() { m_stageCovered = true; }
    void uncoverStage();
    bool stageCovered() const { return m_stageCovered; }
    // QML reports that the cross-fade has ended: the screens that left and are no longer drawn are freed.
    Q_INVOKABLE void transitionFinished();
    // QML reports the item that draws a screen. A screen that has left then lives until that item is gone,
    // so none of the item's bindings ever reads a freed screen; a screen whose item was never reported
    // lives until the cross-fade after its own has ended.
    Q_INVOKABLE void drawnBy(QObject *view, QObject *item);

    QList<QObject *> popups() const;
    bool modalPopupOpen() const;
    // How dark the layer behind the modal pop-ups is drawn: the opacity of the topmost modal pop-up (its
    // property "opacity", 1 when it has none), so the layer fades with it; 0 without a modal pop-up.
    double dimOpacity() const { return m_dimOpacity; }
    // Shows a pop-up above the screens. The caller keeps ownership and removes it again.
    void addPopup(QObject *popup, bool modal);
    void removePopup(QObject *popup);

signals:
    // The top screen changed. A change made by a listener (a screen whose layout, built on this signal,
    // opens another) is announced after the signal has returned, not inside it.
    void activeViewChanged();
    void popupsChanged();
    void dimOpacityChanged();

private:
    struct Registration {
        QUrl qmlSource;
        Factory factory;
    };
    struct Popup {
        QPointer<QObject> object;
        bool modal;
    };
    void showTop();
    Q_SLOT void updateDimOpacity();
    void retireActive();

    double m_dimOpacity = 0;
    bool m_stageCovered = false;
    bool m_announcing = false;    // activeViewChanged is being emitted
    bool m_announceAgain = false; // and the top changed meanwhile
    int m_fadeMs = DEFAULT_FADE_MS;
    std::function<QString()> m_deviceClass;
    QHash<QString, Registration> m_registry;
    QList<Entry> m_entries;
    std::unique_ptr<Screen> m_active;
    std::vector<std::unique_ptr<Screen>> m_retired;
    // The item drawing each screen that QML reported, by the screen's object.
    QHash<const QObject *, QPointer<QObject>> m_drawing;
    QList<Popup> m_popups;
};
