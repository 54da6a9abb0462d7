#include "OfflineNetwork.h"

#include <QNetworkRequest>
#include <QUrl>

OfflineNetwork::OfflineNetwork(QStringList refused, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_refused(std::move(refused))
{
}

bool OfflineNetwork::isRefused(const QUrl &url) const
{
    if (m_refused.isEmpty())
        return true;
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return m_refused.contains(QStringLiteral("%1:%2").arg(url.host()).arg(port));
}

QNetworkReply *OfflineNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    if (!isRefused(request.url()))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // No scheme that the manager knows: it answers with its own error reply, on the next turn of the loop.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl(QStringLiteral("offline:")));
    return QNetworkAccessManager::createRequest(op, refused, outgoingData);
}
