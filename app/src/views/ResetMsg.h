#pragma once

#include <QtQml/qqmlregistration.h>

#include "component/Popup.h"

class SettingsView;


// The question of the settings screen whether the local highscore table is to be deleted. Not one of
// the dialog family: fixed texts, and its buttons act themselves.
class ResetMsg : public Popup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("pop-ups are opened by screens")
    Q_MOC_INCLUDE("views/SettingsView.h")
    Q_PROPERTY(SettingsView *outerDocument READ outerDocument CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString yesLabel READ yesLabel CONSTANT)
    Q_PROPERTY(QString noLabel READ noLabel CONSTANT)
public:
    static inline const QString TITLE = QStringLiteral("Highscore löschen");
    static inline const QString MESSAGE = QStringLiteral("Soll die lokale Highscore-Tabelle wirklich gelöscht werden?");
    static inline const QString YES_LABEL = QStringLiteral("Ja, löschen");
    static inline const QString NO_LABEL = QStringLiteral("Nein");

    explicit ResetMsg(SettingsView *outerDocument);

    SettingsView *outerDocument() const { return m_outerDocument; }
    QString title() const { return TITLE; }
    QString message() const { return MESSAGE; }
    QString yesLabel() const { return YES_LABEL; }
    QString noLabel() const { return NO_LABEL; }

    // Click sound, close, then every row of the local highscore table is deleted; online scores stay.
    Q_INVOKABLE void onYesButton();
    // Click sound and close; nothing else.
    Q_INVOKABLE void onNoButton();

private:
    SettingsView *m_outerDocument;
};
