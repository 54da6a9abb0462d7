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

class AbstractView;

// The app's stack of screens. Only the top screen exists: a screen that gets covered is dropped, and
// built anew from its entry (name and data) when it returns. QML shows activeView with a cross-fade.
// Also holds the list of open pop-ups, which QML renders above the screens.
class ViewNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one navigator per app")
    Q_MOC_INCLUDE("views/AbstractView.h")
    Q_PROPERTY(AbstractView *activeView READ activeView NOTIFY activeViewChanged)
    Q_PROPERTY(QUrl activeViewSource READ activeViewSource NOTIFY activeViewChanged)
    Q_PROPERTY(QString activeViewName READ activeViewName NOTIFY activeViewChanged)
    Q_PROPERTY(int depth READ depth NOTIFY activeViewChanged)
    Q_PROPERTY(QList<QObject *> popups READ popups NOTIFY popupsChanged)
    Q_PROPERTY(bool modalPopupOpen READ modalPopupOpen NOTIFY popupsChanged)
public:
    using Factory = std::function<AbstractView *()>;
    struct Entry {
        QString name;
        QVariantMap data;
    };

    explicit ViewNavigator(QObject *parent = nullptr);
    ~ViewNavigator() override;

    // Makes a screen known by name: how to build it and the QML file that draws it.
    void registerView(const QString &name, const QUrl &qmlSource, Factory factory);
    bool hasView(const QString &name) const { return m_registry.contains(name); }
    QStringList viewNames() const { return m_registry.keys(); }
    QUrl qmlSourceOf(const QString &name) const;
    // Builds a screen that is not put on the stack (the self-test does this); the caller owns it.
    AbstractView *createDetached(const QString &name, const QVariantMap &data = {});

    AbstractView *activeView() const { return m_active.get(); }
    QUrl activeViewSource() const;
    QString activeViewName() const;
    int depth() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }

    // An unknown name is logged and ignored.
    Q_INVOKABLE void pushView(const QString &name, const QVariantMap &data = {});
    // Removes the top screen and rebuilds the one below; the first screen is never popped.
    Q_INVOKABLE void popView();
    Q_INVOKABLE void popToFirstView();
    // The device's back key (Escape on the desktop): the top screen's back action.
    Q_INVOKABLE void backKeyPressed(QObject *event = nullptr);
    // QML reports that the cross-fade has ended, so the screen that left can be freed.
    Q_INVOKABLE void transitionFinished();

    QList<QObject *> popups() const;
    bool modalPopupOpen() const;
    // Shows a pop-up above the screens. The caller keeps ownership and removes it again.
    void addPopup(QObject *popup, bool modal);
    void removePopup(QObject *popup);

signals:
    void activeViewChanged();
    void popupsChanged();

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
    void retireActive();

    QHash<QString, Registration> m_registry;
    QList<Entry> m_entries;
    std::unique_ptr<AbstractView> m_active;
    std::vector<std::unique_ptr<AbstractView>> m_retired;
    QList<Popup> m_popups;
};
