#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class Clock;
class ClockTimer;
class QNetworkAccessManager;
class QIODevice;
class QNetworkReply;
class QNetworkRequest;

// One HTTP request at a time: a GET or a POST of a URL-encoded form. Every request ends in exactly one
// of its two functions: success with the whole body of a 2xx answer (possibly empty), or failure with a
// reason for the log (no connection, an HTTP status of 400 or more, a body larger than the limit, or no
// byte for longer than the timeout on the app's clock). A client that is destroyed, or aborted, calls
// neither function; nor does one whose request went with its network manager.
// Requests go through the network manager given at construction (the app's one, Platform::network()).
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using FormFields = QList<QPair<QString, QString>>;
    // Extra request headers, name and value, sent as given.
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Success = std::function<void(const QByteArray &body)>;
    using Failure = std::function<void(const QString &reason)>;

    static constexpr qint64 DEFAULT_TIMEOUT_MS = 20000;
    static constexpr qint64 DEFAULT_MAX_BODY_BYTES = 16 * 1024 * 1024;
    static constexpr qint64 STREAM_BUFFER_BYTES = 1024 * 1024;

    // network and clock must outlive the client.
    HttpClient(QNetworkAccessManager &network, Clock &clock, QObject *parent = nullptr);
    ~HttpClient() override;

    // Longest silence allowed, from sending the request or from the last byte received.
    void setTimeout(qint64 ms) { m_timeoutMs = ms; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

    // Starting a request while one runs aborts the running one silently.
    void get(const QUrl &url, Success success, Failure failure);
    // A GET whose body goes to sink as it arrives instead of being held in memory; success is then
    // called with an empty body, and a failed write to sink fails the request. sink must stay open
    // until the request ends; the client never closes it.
    void getToFile(const QUrl &url, QIODevice *sink, Success success, Failure failure);
    void postForm(const QUrl &url, const FormFields &fields, Success success, Failure failure, const Headers &headers = {});
    void abort();
    bool isRunning() const { return !m_reply.isNull(); }
    // The HTTP status of the answer that ended the last request, to be read when success or failure is
    // called; 0 while a request runs and when the client ended it without a whole answer (no connection,
    // a connection closed before the status line, the timeout, a body over the limit, an abort).
    int lastStatus() const { return m_lastStatus; }

    // The fields as name=value pairs joined by "&", in the order given; names and values are UTF-8 with
    // every byte outside A-Z, a-z, 0-9 and "-._~" percent-encoded (so "+" and "&" arrive intact).
    static QByteArray formBody(const FormFields &fields);
    // text percent-encoded as one path segment or query value, in the same way.
    static QString encodeComponent(const QString &text);

signals:
    // Bytes of the body received so far, and the whole size when the server announced it (else -1).
    void progress(qint64 received, qint64 total);

private:
    void start(QNetworkReply *reply, Success success, Failure failure, QIODevice *sink = nullptr);
    void onReadyRead();
    void onFinished();
    void fail(const QString &reason);
    void release();

    QNetworkAccessManager &m_network;
    ClockTimer *m_silence;
    QPointer<QNetworkReply> m_reply; // owned with the network manager; released by release()
    QByteArray m_body;
    QIODevice *m_sink = nullptr; // not owned; set while a getToFile() runs
    qint64 m_received = 0;
    int m_lastStatus = 0;
    Success m_success;
    Failure m_failure;
    qint64 m_timeoutMs = DEFAULT_TIMEOUT_MS;
    qint64 m_maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
};
