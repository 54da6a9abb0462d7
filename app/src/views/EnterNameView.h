#pragma once

#include "AbstractView.h"
#include "component/SocialSharing.h"
#include "data/HighscoreGroupRecord.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConfirmMsg;
class DropDownList;
class HighscoreHelper;
class OrvoInput;
class ShakeEffect;

// The name entry after a finished game, pushed without data: the player's points, stored name and
// address, uid and groups all come from the model. The player types a user name (and, for a competition
// group or with the property alwaysRequestEmailEnabled, an e-mail address), picks one of the playable
// groups and submits.
//
// With rankingEnabled the score goes to the highscore service, after a uid has been fetched when the
// model has none, under the game's submission key; once saved, the chosen group is marked notPopBack on
// its record in the model's list and its highscore screen opens. With rankingEnabled off the score goes
// into the local table and the first screen follows at once.
//
// The address field counts only while it is shown (a competition group, or alwaysRequestEmailEnabled):
// a hidden field, which may hold a stored address, is neither checked nor stored; the model's address
// is sent either way.
//
// A failed uid request or submission asks "Nochmal"/"Abbrechen" in a dialog and queues the score in the
// local database (UnsentScores) at once, so that it is sent at a later start even when the player leaves
// or the app goes now; any later success of the game removes it. Leaving (cancel, back arrow, header,
// back key) runs the advertising check and then pushes a new home screen.
class EnterNameView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE("component/DropDownList.h")
    Q_MOC_INCLUDE("component/OrvoInput.h")
    Q_MOC_INCLUDE("component/ShakeEffect.h")
    Q_PROPERTY(OrvoInput *username READ usernameField CONSTANT)
    Q_PROPERTY(OrvoInput *email READ emailField CONSTANT)
    Q_PROPERTY(DropDownList *dropDownList READ dropDownList CONSTANT)
    Q_PROPERTY(ShakeEffect *usernameShake READ usernameShake CONSTANT)
    Q_PROPERTY(ShakeEffect *emailShake READ emailShake CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QColor messageColor READ messageColor NOTIFY messageChanged)
    Q_PROPERTY(bool competition READ competition NOTIFY competitionChanged)
    Q_PROPERTY(bool always READ always CONSTANT)
    Q_PROPERTY(bool emailVisible READ emailVisible NOTIFY competitionChanged)
    Q_PROPERTY(bool infoButtonVisible READ infoButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool okEnabled READ okEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool cancelEnabled READ cancelEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(QRectF okButtonArea READ okButtonArea WRITE setOkButtonArea NOTIFY okButtonAreaChanged)
    Q_PROPERTY(double shift READ shift NOTIFY shiftChanged)
    Q_PROPERTY(SocialSharing *socialSharing READ socialSharing CONSTANT)
public:
    static inline const QString DEFAULT_MESSAGE =
        QStringLiteral("Bitte tragen Sie einen Benutzernamen ein, wenn Sie Ihre Punkte speichern möchten.");
    static inline const QString WITH_MAIL_MESSAGE = QStringLiteral(
        "Bitte tragen Sie einen Benutzernamen und Ihre E-Mail-Adresse ein, wenn Sie Ihre Punkte speichern möchten.");
    static inline const QString COMPETITION_MESSAGE = QStringLiteral(
        "Für die Teilnahme am Gewinnspiel benötigen wir Ihre Email-Adresse, um Sie im Falle eines Gewinns benachrichtigen zu können.");
    static inline const QString ALWAYS_EMAIL_PLACEHOLDER = QStringLiteral("E-Mail");
    static inline const QString COMPETITION_EMAIL_PLACEHOLDER = QStringLiteral("E-Mail (für Gewinnspiel)");
    static inline const QString USERNAME_PLACEHOLDER = QStringLiteral("Benutzername");
    static inline const QString NAME_TAKEN_MESSAGE = QStringLiteral(
        "Der Name ist schon vorhanden. Bitte versuchen Sie es mit dem vorgeschlagenen Namen oder probieren einen neuen.");
    static inline const QString EMAIL_REFUSED_MESSAGE = QStringLiteral(
        "Es gibt ein Problem mit Ihrer Email-Adresse. Möglicherweise ist sie falsch. Bitte korrigieren Sie sie und versuchen es erneut.");
    static inline const QString REGISTERED_MESSAGE = QStringLiteral("Vielen Dank für die Registrierung.");
    static inline const QString ALREADY_REGISTERED_MESSAGE = QStringLiteral("Ihr Punktestand wurde übermittelt.");
    static inline const QString ERROR_TITLE = QStringLiteral("Fehler");
    static inline const QString ERROR_MESSAGE =
        QStringLiteral("Ihre Highscore konnten nicht eingetragen werden. Ist die Internetverbindung verfügbar?");
    static inline const QString RETRY_LABEL = QStringLiteral("Nochmal");
    static inline const QString GIVE_UP_LABEL = QStringLiteral("Abbrechen");
    // The name clash proposal: this many characters of the name, then a number from 0 to the maximum.
    static constexpr int PROPOSAL_PREFIX = 9;
    static constexpr int PROPOSAL_MAX_NUMBER = 999;
    static inline const QColor ALERT_COLOR = QColor(0xFF0000);
    static inline const QColor DEFAULT_COLOR = QColor(0x0F2A5F);

    explicit EnterNameView(const ViewContext &context);
    ~EnterNameView() override;

    OrvoInput *usernameField() const { return m_username; }
    OrvoInput *emailField() const { return m_email; }
    DropDownList *dropDownList() const { return m_dropDown; }
    ShakeEffect *usernameShake() const { return m_usernameShake; }
    ShakeEffect *emailShake() const { return m_emailShake; }
    // The share bar of the points reached; built with the screen.
    SocialSharing *socialSharing() const { return m_socialSharing; }
    QString message() const { return m_message; }
    QColor messageColor() const { return m_messageColor; }
    bool competition() const { return m_competition; }
    bool always() const { return m_always; }
    bool emailVisible() const { return m_competition || m_always; }
    bool infoButtonVisible() const { return m_competition && !m_registered; }
    bool okEnabled() const { return m_okEnabled; }
    bool cancelEnabled() const { return m_cancelEnabled; }
    QRectF okButtonArea() const { return m_okButtonArea; }
    // Where the layout has placed the OK button, in the screen's own (unshifted) coordinates.
    void setOkButtonArea(const QRectF &area);
    // How far the screen is moved up so that the OK button stays above the soft keyboard, also when OK
    // moves while it is open; 0 while none is open.
    double shift() const { return m_shift; }
    // The group the drop-down has selected; nullopt while it is empty.
    std::optional<HighscoreGroupRecord> selectedGroup() const;

    // The OK button: submits what the fields hold.
    Q_INVOKABLE void onOk();
    // Leaving: the cancel button, the back arrow and the header (event: the header's tap).
    Q_INVOKABLE void onCancel(QObject *event = nullptr);
    Q_INVOKABLE void onBackButton(QObject *event = nullptr) override;
    // The info button: the competition's page (competitionInfoUrl) in the browser.
    Q_INVOKABLE void onInfo();

signals:
    void messageChanged();
    void competitionChanged();
    void buttonsChanged();
    void okButtonAreaChanged();
    void shiftChanged();

protected:
    void createChildren() override;
    void retire() override;

private:
    // Opening and the drop-down.
    void fillDropDown();
    void groupChanged();
    void setCompetition(bool competition);
    void showMessage(const QString &text, const QColor &color);
    void setOkEnabled(bool enabled);
    // The shift for OK's place and the open keyboard's edge.
    void updateShift();
    void watchKeyboard();
    void leave();

    // Submission (EnterNameViewSubmit.cpp).
    void submit();
    // Whether the name may be sent: not the placeholder, and some letter or digit beside blanks.
    bool acceptableName(const QString &name) const;
    void fetchUidThenSend();
    void saveLocally(const QString &name);
    void send();
    void saved();
    void failed();
    void askAgain();
    void nameTaken();
    void emailRefused();
    void registered();
    // The submission's group: the selected one, when the drop-down holds more than one entry.
    std::optional<HighscoreGroupRecord> submissionGroup() const;
    void rememberGroup();
    // Puts the score as last submitted into the queue of unsent scores.
    void queueScore();

    OrvoInput *m_username;
    OrvoInput *m_email;
    DropDownList *m_dropDown;
    ShakeEffect *m_usernameShake;
    ShakeEffect *m_emailShake;
    SocialSharing *m_socialSharing;
    QString m_message;
    QColor m_messageColor = DEFAULT_COLOR;
    bool m_competition = false;
    bool m_always = false;
    bool m_okEnabled = true;
    bool m_cancelEnabled = true;
    bool m_registered = false;
    bool m_leaving = false;
    // The score is in the queue of unsent scores (a submission of it failed).
    bool m_queued = false;
    // A uid request or a submission is under way.
    bool m_inFlight = false;
    // What the last submission sent, for the queue.
    struct Sent {
        QString name;
        QString email;
        std::optional<HighscoreGroupRecord> group;
    } m_sent;
    bool m_eventCounted = false;
    QRectF m_okButtonArea;
    double m_shift = 0;
    // The top edge of the keyboard open over one of the fields; nullopt while none is.
    std::optional<double> m_keyboardTop;
    QPointer<HighscoreHelper> m_helper;
    QPointer<ConfirmMsg> m_retry;
};
