/*
 * Runs one network reply at a time and turns its signals into a single success or failure call.
 * start() replaces any earlier request, onReadyRead() moves arriving bytes to memory or the sink,
 * and onFinished() drains the rest and decides the outcome. Limit, write and silence errors go
 * through fail(). Every ending the client brings about passes release(), which nulls m_reply; the
 * handlers take a null m_reply to mean the request is over.
 */
#include "HttpClient.h"

#include "ClockTimer.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpClient::HttpClient(QNetworkAccessManager &network, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_silence(new ClockTimer(clock, this))
{
    m_silence->setSingleShot(true);
    connect(m_silence, &ClockTimer::timeout, this, [this] {
        fail(QStringLiteral("no answer within %1 ms").arg(m_timeoutMs));
    });
}

HttpClient::~HttpClient()
{
    // The timer is a child object, deleted only in ~QObject, so release() can still stop it here.
    release();
}

void HttpClient::get(const QUrl &url, Success success, Failure failure)
{
    start(m_network.get(QNetworkRequest(url)), std::move(success), std::move(failure));
}

void HttpClient::getToFile(const QUrl &url, QIODevice *sink, Success success, Failure failure)
{
    QNetworkReply *reply = m_network.get(QNetworkRequest(url));
    // The network thread pauses when this much is waiting, so a large body never piles up in memory.
    reply->setReadBufferSize(STREAM_BUFFER_BYTES);
    start(reply, std::move(success), std::move(failure), sink);
}

void HttpClient::postForm(const QUrl &url, const FormFields &fields, Success success, Failure failure, const Headers &headers)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    start(m_network.post(request, formBody(fields)), std::move(success), std::move(failure));
}

void HttpClient::abort()
{
    release();
    m_success = {};
    m_failure = {};
}

QByteArray HttpClient::formBody(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Fields a = "x y" and b = "1&2" become a=x%20y&b=1%262.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QString HttpClient::encodeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void HttpClient::start(QNetworkReply *reply, Success success, Failure failure, QIODevice *sink)
{
    // Comes first because release() also clears m_sink and m_reply, which are set for the new
    // request below. The old functions are then overwritten uncalled.
    release();
    m_reply = reply;
    m_body.clear();
    m_sink = sink;
    m_received = 0;
    m_lastStatus = 0;
    m_success = std::move(success);
    m_failure = std::move(failure);
    // Destroyed with the network manager: the request is dropped without an answer.
    connect(reply, &QObject::destroyed, this, [this] {
        m_silence->stop();
        m_success = {};
        m_failure = {};
    });
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A missing length converts to 0 and passes; onReadyRead() still counts the real bytes.
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > m_maxBodyBytes)
            fail(QStringLiteral("announced body of %1 bytes exceeds the limit").arg(announced));
    });
    m_silence->start(m_timeoutMs);
}

void HttpClient::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray piece = m_reply->readAll();
    m_received += piece.size();
    if (m_received > m_maxBodyBytes) {
        fail(QStringLiteral("body exceeds %1 bytes").arg(m_maxBodyBytes));
        return;
    }
    if (!m_sink)
        m_body += piece;
    else if (m_sink->write(piece) != piece.size()) {
        fail(QStringLiteral("cannot write the body - %1").arg(m_sink->errorString()));
        return;
    }
    // Each piece restarts the single-shot timer, so a slow download may last longer than the
    // timeout in total.
    m_silence->start(m_timeoutMs);
    const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    emit progress(m_received, total > 0 ? total : -1);
}

void HttpClient::onFinished()
{
    if (!m_reply)
        return;
    // Takes the bytes not yet read before judging the reply. This may fail the request or, through
    // a progress slot, abort it, hence the second check of m_reply.
    onReadyRead();
    if (!m_reply)
        return; // the last bytes went over the limit
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_lastStatus = status.isValid() ? status.toInt() : 0;
    if (m_reply->error() != QNetworkReply::NoError) {
        // Not errorString(): it holds the address, which may carry the player's uid.
        fail(status.isValid() ? QStringLiteral("HTTP status %1").arg(status.toInt())
                              : QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(m_reply->error())));
        return;
    }
    // Body and function are moved out before release() and the call, so a request started inside
    // success keeps what it stores in the members.
    const QByteArray body = std::exchange(m_body, {});
    Success success = std::exchange(m_success, {});
    m_failure = {};
    release();
    if (success)
        success(body);
}

void HttpClient::fail(const QString &reason)
{
    Failure failure = std::exchange(m_failure, {});
    m_success = {};
    m_body.clear();
    release();
    if (failure)
        failure(reason);
}

void HttpClient::release()
{
    m_silence->stop();
    m_sink = nullptr;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply.data();
    m_reply.clear();
    // abort() on a running reply emits finished at once; without the disconnect and the cleared
    // m_reply it would re-enter onFinished(). deleteLater() is used because release() can run
    // inside one of the reply's own signals.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
