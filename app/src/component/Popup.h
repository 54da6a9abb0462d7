#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ViewNavigator;

// A pop-up over the screens: created for one use, opened on the navigator (which draws it from
// qmlSource, centred and 85 % of the screen's width), closed by its caller or its close control.
// A closed pop-up is deleted later; its QObject parent (usually the calling screen) owns it until then.
// closed() tells the owner whichever way it went (a button's callback, the close control, the owner
// itself), so that what the owner shows with the pop-up (a glass pane) can go with it.
class Popup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("pop-ups are opened by screens")
    Q_PROPERTY(QUrl qmlSource READ qmlSource CONSTANT)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(bool modal READ isModal NOTIFY openChanged)
public:
    // qmlName: the QML file under qml/ without ".qml", e.g. "component/ConfirmMsg". A full-screen pop-up
    // covers the whole window instead of 85 % of its width.
    Popup(const QString &qmlName, QObject *parent, bool fullScreen = false);

    QUrl qmlSource() const { return m_qmlSource; }
    // "phone" or "tablet", taken from the device class when opened.
    QString state() const { return m_state; }
    bool isOpen() const { return m_open; }
    bool fullScreen() const { return m_fullScreen; }
    // Whether the pop-up was opened modal, keeping input (the keyboard too) from the screens beneath.
    bool isModal() const { return m_modal; }
    // How opaque the pop-up is drawn, 1 unless its owner fades it.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    // Shows the pop-up. A modal one keeps the screens beneath from taking input.
    void open(ViewNavigator *navigator, bool modal);
    // Removes the pop-up and drops it. Does nothing when it is not open.
    Q_INVOKABLE void close();
    // The close control of the pop-up's window: closes it and calls back nobody.
    Q_INVOKABLE void onCloseControl() { close(); }

signals:
    void stateChanged();
    void openChanged();
    void opacityChanged();
    // Emitted once, when an open pop-up is closed.
    void closed();

private:
    QUrl m_qmlSource;
    QString m_state;
    bool m_open = false;
    bool m_modal = false;
    bool m_fullScreen;
    double m_opacity = 1;
    QPointer<ViewNavigator> m_navigator;
};
