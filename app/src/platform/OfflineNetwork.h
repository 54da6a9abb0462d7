#pragma once

#include <QNetworkAccessManager>
#include <QStringList>

// A network manager that keeps requests to some addresses inside the process: a request to a refused
// address ends at once with QNetworkReply::ProtocolUnknownError and opens no connection; the others go
// out as usual. Without addresses every request is refused.
class OfflineNetwork : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // refused holds "host:port" authorities (a missing port counts as the scheme's default).
    explicit OfflineNetwork(QStringList refused = {}, QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    bool isRefused(const QUrl &url) const;

    QStringList m_refused;
};
