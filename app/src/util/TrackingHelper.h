#pragma once

#include "data/ModelServices.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class ModelLocator;
class PropertyFileLoader;

// Anonymous usage records, made only while the player has consented: events and game durations are kept
// in the record store (Chunk) and posted to trackUrl by send(), which the game model calls every 5 s.
// A record is deleted only when the server acknowledges its key; everything fails silently.
// The posts of one send() form a round; a send() while posts of the last round are open posts nothing,
// so a server that does not answer gets each record once per client timeout, not once per call.
// One belongs to the app's services; it reads consent and uid from the model and addresses from the
// property loader, which must outlive it.
class TrackingHelper : public GameRecords
{
public:
    static inline const QString USER_CONSENT_ON = QStringLiteral("on");
    static inline const QString USER_CONSENT_UNKNOWN = QStringLiteral("unknown");
    static inline const QString USER_CONSENT_OFF = QStringLiteral("off");

    TrackingHelper(ModelLocator &model, PropertyFileLoader &loader);
    ~TrackingHelper() override;

    // "on" with trackingOn, else "unknown" with trackingUndefined, else "off".
    QString getUserConsent() const;
    void trackAppStart();
    void trackNewGame() override;
    void trackHighscoreGeneral();
    void trackAdDisplay();
    // link is the percent-encoded advertising link; the record names it decoded.
    void trackSpecificAdDisplayed(const QString &link);
    // A duration record of the game's whole seconds.
    void timeTrack(int seconds);
    // Posts every stored record, side by side; deletes an empty entry. Nothing while openPosts() > 0.
    void send() override;
    // Posts of the last send() that have neither been answered nor failed yet.
    int openPosts() const;

    // The fields every record starts with: appId, currentMillis and privateUniqueId.
    QVariantMap baseRecord() const;

private:
    void trackEvent(const QString &screen);
    void post(const QVariantMap &record);
    QString property(const char *key) const;
    bool consented() const { return getUserConsent() == USER_CONSENT_ON; }

    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    // The posts of the last send() that have not ended yet; its clients are its children.
    class SendRound;
    QPointer<SendRound> m_round;
};
