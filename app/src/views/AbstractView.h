#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class ViewNavigator;

// The base of every screen. A screen is built by the navigator from its name and data, takes the layout
// state "phone" or "tablet" of the device class once built, and keeps no state beyond what it shows.
class AbstractView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap data READ data CONSTANT)
public:
    explicit AbstractView(QObject *parent = nullptr);

    QString state() const { return m_state; }
    void setState(const QString &state);
    QVariantMap data() const { return m_data; }
    ViewNavigator *navigator() const { return m_navigator; }

    // Called by the navigator right after building the screen.
    void attach(ViewNavigator *navigator, const QVariantMap &data);
    // The screen has become the top of the stack and is drawn.
    virtual void viewShown() {}
    // The screen has left the stack; its timers are stopped. It may still be drawn while it fades out.
    virtual void retire() {}
    // The app came back to the foreground while this screen was on top.
    virtual void onActivated() {}
    // Decides whether an advertising overlay is due; runs continuation exactly once, at once when none is.
    virtual void checkIfAdMustBeShown(std::function<void()> continuation) { continuation(); }
    // The back arrow: pop sound, then this screen leaves the stack.
    Q_INVOKABLE void onBackButton(QObject *event = nullptr);

signals:
    void stateChanged();

protected:
    // Builds what the screen shows from its data; runs before the layout state is taken.
    virtual void createChildren() {}

private:
    ViewNavigator *m_navigator = nullptr;
    QVariantMap m_data;
    QString m_state;
};
