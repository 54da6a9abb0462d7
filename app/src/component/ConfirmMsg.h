#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/ViewNavigator.h"

#include <functional>

// A modal question with an OK and a cancel button. The caller sets texts and callbacks, opens it, and
// closes it in its callback; the dialog never closes itself on a button.
class ConfirmMsg : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString okLabel READ okLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QUrl qmlSource READ qmlSource CONSTANT)
public:
    using Callback = std::function<void(ConfirmMsg *)>;
    explicit ConfirmMsg(QObject *parent = nullptr);
    ~ConfirmMsg() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    QString okLabel() const { return m_okLabel; }
    void setOkLabel(const QString &label) { m_okLabel = label; }
    QString cancelLabel() const { return m_cancelLabel; }
    void setCancelLabel(const QString &label) { m_cancelLabel = label; }
    void setOkCallback(Callback callback) { m_ok = std::move(callback); }
    void setCancelCallback(Callback callback) { m_cancel = std::move(callback); }
    QUrl qmlSource() const { return QUrl(QStringLiteral("qrc:/Quiz/qml/component/ConfirmMsg.qml")); }

    // Shows the dialog modal above the screens of navigator.
    void open(ViewNavigator *navigator);
    // Removes the dialog from the screen and drops it later.
    void close();
    bool isOpen() const;

    Q_INVOKABLE void onOk();
    Q_INVOKABLE void onCancel();

private:
    QString m_title;
    QString m_message;
    QString m_okLabel = QStringLiteral("OK");
    QString m_cancelLabel = QStringLiteral("Abbrechen");
    Callback m_ok;
    Callback m_cancel;
    QPointer<ViewNavigator> m_navigator;
};
