#pragma once

#include "AbstractView.h"

#include <QtQml/qqmlregistration.h>

#include <functional>

class HighscoreGroupHelper;
class OrvoInput;

// The common ground of the create and the join screen: one input field, one button that sends what the
// field holds to the group service, and the message dialog "Fehler" for a refusal. Every press sends a
// request of its own; each answer is handled when it arrives, as long as the screen is shown.
//
// A player without a uid (the start-up could not fetch one) gets one first, as the name entry does; when
// that request fails, "Fehler" says NO_CONNECTION and nothing is sent.
class GroupFormView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE("component/OrvoInput.h")
    Q_PROPERTY(OrvoInput *field READ field CONSTANT)
public:
    static inline const QString ERROR_TITLE = QStringLiteral("Fehler");
    static inline const QString NO_CONNECTION = QStringLiteral("Keine Verbindung zum Server. Bitte später nochmal versuchen.");

    // placeholder: the hint the field shows while it is empty.
    GroupFormView(const ViewContext &context, const QString &placeholder, QObject *parent = nullptr);

    OrvoInput *field() const { return m_field; }

    // The button: marks event (when given) accepted so that nothing beneath takes the tap, plays the
    // click sound and sends.
    Q_INVOKABLE void onSubmit(QObject *event = nullptr);

protected:
    virtual void submit() = 0;
    // A client for one request, owned by this screen and freed once the request has been answered.
    HighscoreGroupHelper *newHelper();
    // Frees a client of newHelper() once its answer has been handled.
    static void done(HighscoreGroupHelper *helper);
    // Opens the modal message dialog "Fehler" with message and one "OK" button (click sound, close).
    void showError(const QString &message);
    // Runs send once the model holds a uid: at once when it holds one, otherwise after fetching one. One
    // fetch at a time: a press while it runs starts none, and only the latest press's send waits for it.
    void withUid(std::function<void()> send);

private:
    OrvoInput *m_field;
    std::function<void()> m_afterUid;
    bool m_fetchingUid = false;
};
