#pragma once

#include <QString>
#include <QVariantMap>

// Anonymous usage records, made only while the player has consented: events and game durations are kept
// in the record store (Chunk) and posted to trackUrl by send(), which the game model calls every 5 s.
// A record is deleted only when the server acknowledges its key; everything fails silently.
// The posts of one send() form a round; a send() while posts of the last round are open posts nothing,
// so a server that does not answer gets each record once per client timeout, not once per call.
class TrackingHelper
{
public:
    static inline const QString USER_CONSENT_ON = QStringLiteral("on");
    static inline const QString USER_CONSENT_UNKNOWN = QStringLiteral("unknown");
    static inline const QString USER_CONSENT_OFF = QStringLiteral("off");

    // "on" with trackingOn, else "unknown" with trackingUndefined, else "off".
    static QString getUserConsent();
    static void trackAppStart();
    static void trackNewGame();
    static void trackHighscoreGeneral();
    static void trackAdDisplay();
    // link is the percent-encoded advertising link; the record names it decoded.
    static void trackSpecificAdDisplayed(const QString &link);
    // A duration record of the game's whole seconds.
    static void timeTrack(int seconds);
    // Posts every stored record, side by side; deletes an empty entry. Nothing while openPosts() > 0.
    static void send();
    // Posts of the last send() that have neither been answered nor failed yet.
    static int openPosts();

    // The fields every record starts with: appId, currentMillis and privateUniqueId.
    static QVariantMap baseRecord();

private:
    static void trackEvent(const QString &screen);
    static void post(const QVariantMap &record);
};
