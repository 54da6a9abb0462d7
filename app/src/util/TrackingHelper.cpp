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

namespace {
QString property(const char *key)
{
    return PropertyFileLoader::getInstance()->getValue(QLatin1String(key));
}

bool consented()
{
    return TrackingHelper::getUserConsent() == TrackingHelper::USER_CONSENT_ON;
}

// The posts of one call of send() that have not ended yet. Its clients are its children; it belongs to
// the game model, so a new model (a new run) starts without one.
class SendRound : public QObject
{
public:
    using QObject::QObject;
    int open = 0;
};

QPointer<SendRound> &currentRound()
{
    static QPointer<SendRound> round;
    return round;
}

// The key an answer acknowledges, from its message given as a number or as text.
QString acknowledgedKey(const QJsonValue &message)
{
    if (message.isDouble())
        return QString::number(qint64(message.toDouble()));
    return message.toString();
}
} // namespace

QString TrackingHelper::getUserConsent()
{
    const ModelLocator *model = ModelLocator::getInstance();
    if (model->trackingOn())
        return USER_CONSENT_ON;
    return model->trackingUndefined() ? USER_CONSENT_UNKNOWN : USER_CONSENT_OFF;
}

void TrackingHelper::trackAppStart() { trackEvent(QStringLiteral("App start")); }
void TrackingHelper::trackNewGame() { trackEvent(QStringLiteral("New game")); }
void TrackingHelper::trackHighscoreGeneral() { trackEvent(QStringLiteral("Highscore general")); }
void TrackingHelper::trackAdDisplay() { trackEvent(QStringLiteral("Ad displayed")); }

void TrackingHelper::trackSpecificAdDisplayed(const QString &link)
{
    trackEvent(QStringLiteral("Ad url displayed:") + QUrl::fromPercentEncoding(link.toUtf8()));
}

QVariantMap TrackingHelper::baseRecord()
{
    const QString uid = ModelLocator::getInstance()->uid();
    return {{QStringLiteral("appId"), property("quizId")},
            {QStringLiteral("currentMillis"), QString::number(Platform::clock().now())},
            {QStringLiteral("privateUniqueId"), uid.isEmpty() ? QStringLiteral("null") : uid}};
}

void TrackingHelper::trackEvent(const QString &screen)
{
    if (!consented())
        return;
    const DeviceInfo &device = Platform::device();
    QVariantMap record = baseRecord();
    record.insert({{QStringLiteral("screenWidth"), QString::number(device.screenResolution().width())},
                   {QStringLiteral("screenHeight"), QString::number(device.screenResolution().height())},
                   {QStringLiteral("language"), device.language()},
                   {QStringLiteral("method"), property("trackingMethod")},
                   {QStringLiteral("screen"), screen},
                   {QStringLiteral("version"), device.appVersion()}});
    TrackingDevice::fill(QCoreApplication::instance(), [record](const QVariantMap &fields) mutable {
        record.insert(fields);
        Chunk::serializeToLso(record);
    });
}

void TrackingHelper::timeTrack(int seconds)
{
    if (!consented())
        return;
    QVariantMap record = baseRecord();
    record.insert(QStringLiteral("seconds"), QString::number(seconds));
    Chunk::serializeToLso(record);
}

int TrackingHelper::openPosts()
{
    const SendRound *round = currentRound();
    return round ? round->open : 0;
}

void TrackingHelper::send()
{
    if (!consented() || openPosts() > 0)
        return;
    const QMap<QString, QVariantMap> chunks = Chunk::chunks();
    for (auto it = chunks.begin(); it != chunks.end(); ++it) {
        if (it.value().isEmpty())
            Chunk::deleteChunk(it.key());
        else
            post(it.value());
    }
}

void TrackingHelper::post(const QVariantMap &record)
{
    HttpClient::FormFields fields;
    for (auto it = record.begin(); it != record.end(); ++it)
        fields.append({it.key(), it.value().toString()});
    QPointer<SendRound> &round = currentRound();
    if (!round)
        round = new SendRound(ModelLocator::getInstance());
    auto *client = new HttpClient(round);
    ++round->open;
    const auto ended = [client, round = round.data()] {
        --round->open;
        client->deleteLater();
    };
    client->postForm(
        QUrl(property("trackUrl")), fields,
        [ended](const QByteArray &body) {
            ended();
            if (body.isEmpty())
                return;
            const QJsonObject answer = QJsonDocument::fromJson(body).object();
            if (answer.value(QStringLiteral("success")).toBool())
                Chunk::deleteChunk(acknowledgedKey(answer.value(QStringLiteral("message"))));
        },
        [ended](const QString &) { ended(); });
}
