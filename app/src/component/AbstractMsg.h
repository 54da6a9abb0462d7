#pragma once

#include "Popup.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

// The dialog family (AlertMsg, ConfirmMsg, JokerMsg, InputDialog): a title window with a title, a
// message and buttons. A dialog knows nothing of what it asks: the caller sets texts and callbacks,
// opens it, and closes it in its callback. Buttons whose callback is not set do nothing; the dialog never
// closes itself on a button, only on its window's close control.
class AbstractMsg : public Popup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString okLabel READ okLabel WRITE setOkLabel NOTIFY okLabelChanged)
public:
    static inline const QString DEFAULT_OK_LABEL = QStringLiteral("OK");
    static inline const QString DEFAULT_CANCEL_LABEL = QStringLiteral("Abbrechen");

    using Popup::Popup;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString okLabel() const { return m_okLabel; }
    void setOkLabel(const QString &label);

    // Opens the dialog modally over the screens of navigator.
    void open(ViewNavigator *navigator) { Popup::open(navigator, true); }

    // The OK (or only) button and the cancel button were pressed.
    Q_INVOKABLE virtual void onOkButton() = 0;
    Q_INVOKABLE virtual void onCancelButton() {}

    static constexpr bool HAS_CANCEL_BUTTON = false;

signals:
    void titleChanged();
    void messageChanged();
    void okLabelChanged();

private:
    QString m_title;
    QString m_message;
    QString m_okLabel = DEFAULT_OK_LABEL;
};

// A dialog with a cancel button beside OK.
class AbstractQuestionMsg : public AbstractMsg
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
    Q_PROPERTY(QString cancelLabel READ cancelLabel WRITE setCancelLabel NOTIFY cancelLabelChanged)
public:
    using AbstractMsg::AbstractMsg;

    QString cancelLabel() const { return m_cancelLabel; }
    void setCancelLabel(const QString &label);

    static constexpr bool HAS_CANCEL_BUTTON = true;

signals:
    void cancelLabelChanged();

private:
    QString m_cancelLabel = DEFAULT_CANCEL_LABEL;
};

// Typed callbacks: each receives the dialog itself, so one function can serve several dialogs and read
// what it needs (the input of an InputDialog) before closing it.
template <class Self, class Base = AbstractMsg>
class Msg : public Base
{
public:
    using Callback = std::function<void(Self *)>;
    using Base::Base;

    void setOkCallback(Callback callback) { m_ok = std::move(callback); }
    void setCancelCallback(Callback callback)
        requires Base::HAS_CANCEL_BUTTON
    {
        m_cancel = std::move(callback);
    }
    void onOkButton() override { call(m_ok); }
    void onCancelButton() override { call(m_cancel); }

private:
    void call(const Callback &callback)
    {
        if (callback)
            callback(static_cast<Self *>(this));
    }

    Callback m_ok;
    Callback m_cancel;
};
