/*
 * Makes usage records, keeps them through Chunk and posts them until the server acknowledges them.
 * Events take their device fields from TrackingDevice and may be stored a frame later, while
 * durations are stored at once. send() walks the stored records and post() gives each its own
 * HttpClient under the shared SendRound, whose counter holds back the next send(). Consent is
 * checked both when a record is made and when records are sent.
 */
#include "TrackingHelper.h"

#include "Chunk.h"
#include "PropertyFileLoader.h"
#include "TrackingDevice.h"
#include "data/ModelLocator.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

// The posts of one call of send() that have not ended yet. Its clients are its children; it goes with
// the tracking, so new services (a new run) start without one.
class TrackingHelper::SendRound : public QObject
{
public:
    using QObject::QObject;
    // Raised by post() and lowered once when a post ends, by success or failure; send() waits for
    // 0.
    int open = 0;
};

namespace {
// The key an answer acknowledges, from its message given as a number or as text.
QString acknowledgedKey(const QJsonValue &message)
{
    // Goes through qint64 to give plain digits: 1700000000123 becomes "1700000000123", not a
    // rounded exponent form that would match no key. A message that is neither number nor text
    // gives an empty key.
    if (message.isDouble())
        return QString::number(qint64(message.toDouble()));
    return message.toString();
}
} // namespace

TrackingHelper::TrackingHelper(ModelLocator &model, PropertyFileLoader &loader)
    : m_model(model)
    , m_loader(loader)
{
}

TrackingHelper::~TrackingHelper()
{
    // Deletes the clients of open posts too, so none of their callbacks can run later with a
    // loader that is gone.
    delete m_round.data();
}

QString TrackingHelper::property(const char *key) const
{
    return m_loader.getValue(QLatin1String(key));
}

QString TrackingHelper::getUserConsent() const
{
    if (m_model.trackingOn())
        return USER_CONSENT_ON;
    return m_model.trackingUndefined() ? USER_CONSENT_UNKNOWN : USER_CONSENT_OFF;
}

void TrackingHelper::trackAppStart() { trackEvent(QStringLiteral("App start")); }
void TrackingHelper::trackNewGame() { trackEvent(QStringLiteral("New game")); }
void TrackingHelper::trackHighscoreGeneral() { trackEvent(QStringLiteral("Highscore general")); }
void TrackingHelper::trackAdDisplay() { trackEvent(QStringLiteral("Ad displayed")); }

void TrackingHelper::trackSpecificAdDisplayed(const QString &link)
{
    trackEvent(QStringLiteral("Ad url displayed:") + QUrl::fromPercentEncoding(link.toUtf8()));
}

// Reads the clock on each call, so currentMillis is the moment the record is made. Without a uid
// the field holds the text "null" rather than being empty.
QVariantMap TrackingHelper::baseRecord() const
{
    const QString uid = m_model.uid();
    return {{QStringLiteral("appId"), property("quizId")},
            {QStringLiteral("currentMillis"), QString::number(m_loader.platform().clock().now())},
            {QStringLiteral("privateUniqueId"), uid.isEmpty() ? QStringLiteral("null") : uid}};
}

void TrackingHelper::trackEvent(const QString &screen)
{
    if (!consented())
        return;
    const DeviceInfo &device = m_loader.platform().device();
    // Made before the device fields are asked for, so the record keeps the time of the event even
    // when it is stored on a later frame.
    QVariantMap record = baseRecord();
    record.insert({{QStringLiteral("screenWidth"), QString::number(device.screenResolution().width())},
                   {QStringLiteral("screenHeight"), QString::number(device.screenResolution().height())},
                   {QStringLiteral("language"), device.language()},
                   {QStringLiteral("method"), property("trackingMethod")},
                   {QStringLiteral("screen"), screen},
                   {QStringLiteral("version"), device.appVersion()}});
    // The fields may come on a later frame, when the services may be gone.
    TrackingDevice::fill(m_loader.platform(), m_model, QCoreApplication::instance(),
                         [record, loader = QPointer<PropertyFileLoader>(&m_loader)](const QVariantMap &fields) mutable {
                             // The lambda holds no pointer to this object, only the guarded
                             // loader, which turns null when the loader is destroyed; the event is
                             // then lost.
                             if (!loader)
                                 return;
                             record.insert(fields);
                             Chunk::serializeToLso(*loader, record);
                         });
}

void TrackingHelper::timeTrack(int seconds)
{
    if (!consented())
        return;
    QVariantMap record = baseRecord();
    record.insert(QStringLiteral("seconds"), QString::number(seconds));
    Chunk::serializeToLso(m_loader, record);
}

int TrackingHelper::openPosts() const
{
    return m_round ? m_round->open : 0;
}

void TrackingHelper::send()
{
    // Once consent is withdrawn, records already stored stay where they are but are not posted.
    if (!consented() || openPosts() > 0)
        return;
    // A map of its own, so deleting entries from the store does not disturb the loop.
    const QMap<QString, QVariantMap> chunks = Chunk::chunks(m_loader);
    for (auto it = chunks.begin(); it != chunks.end(); ++it) {
        if (it.value().isEmpty())
            Chunk::deleteChunk(m_loader, it.key());
        else
            post(it.value());
    }
}

void TrackingHelper::post(const QVariantMap &record)
{
    HttpClient::FormFields fields;
    for (auto it = record.begin(); it != record.end(); ++it)
        fields.append({it.key(), it.value().toString()});
    // Made on the first post and kept for later rounds; only its counter goes back to 0.
    if (!m_round)
        m_round = new SendRound;
    auto *client = new HttpClient(m_loader.platform().network(), m_loader.platform().clock(), m_round);
    // Counted before the request starts, so an end reported during postForm() would not take the
    // counter below 0.
    ++m_round->open;
    // The client is deleted later, not here, because this runs inside one of its own callbacks.
    const auto ended = [client, round = m_round.data()] {
        --round->open;
        client->deleteLater();
    };
    client->postForm(
        QUrl(property("trackUrl")), fields,
        // The round, and with it this client, goes with the tracking: the loader is still there.
        [ended, &loader = m_loader](const QByteArray &body) {
            // Comes before the early return, so an empty answer also closes the post.
            ended();
            if (body.isEmpty())
                return;
            // A body that is no JSON object gives an empty object, so success reads as false and
            // the record stays for the next send(). Only a JSON true counts; the text "true" does
            // not.
            const QJsonObject answer = QJsonDocument::fromJson(body).object();
            if (answer.value(QStringLiteral("success")).toBool())
                Chunk::deleteChunk(loader, acknowledgedKey(answer.value(QStringLiteral("message"))));
        },
        [ended](const QString &) { ended(); });
}
