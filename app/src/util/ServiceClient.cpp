/*
 * Builds request addresses, sends requests through one HttpClient and checks the JSON that comes
 * back. get() and post() turn the address text into a QUrl and wrap the caller's error function
 * with failureFor(), so a failure is logged before the caller hears of it. The parse functions
 * only return nullopt, so the code that handles a body has to call the error function itself.
 */
#include "ServiceClient.h"
#include "platform/Platform.h"

#include "PropertyFileLoader.h"

#include <QJsonParseError>
#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcService, "quiz.service")

QUrl toUrl(const QString &address)
{
    // Reads the text as already encoded, so the escapes made by address() and withQuery() are not
    // encoded a second time.
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}
} // namespace

ServiceClient::ServiceClient(ModelLocator &model, PropertyFileLoader &loader, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_loader(loader)
    , m_http(new HttpClient(loader.platform().network(), loader.platform().clock(), this))
{
}

// An empty segment still adds its "/". A slash inside a segment is encoded and so does not start a
// new one.
QString ServiceClient::address(const QString &key, const QStringList &segments) const
{
    QString text = m_loader.getValue(key);
    for (const QString &segment : segments)
        text += QLatin1Char('/') + HttpClient::encodeComponent(segment);
    return text;
}

// Calls can be nested: "a" with x=1 gives "a?x=1", and adding y=2 to that gives "a?x=1&y=2".
QString ServiceClient::withQuery(const QString &address, const QString &name, const QString &value)
{
    const QChar separator = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return address + separator + HttpClient::encodeComponent(name) + QLatin1Char('=') + HttpClient::encodeComponent(value);
}

// " 7 " gives "7", "1e3" gives "1000" and "12.9" gives "12", as the fraction is cut off; "quiz7"
// stays as it is.
QString ServiceClient::quizIdentifier() const
{
    const QString text = m_loader.getValue(QStringLiteral("quizId")).trimmed();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber ? QString::number(qint64(number)) : text;
}

std::optional<QJsonDocument> ServiceClient::parseJson(const QByteArray &body, const char *what)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcService) << what << "answer is not JSON, rejected:" << error.errorString();
        return std::nullopt;
    }
    return document;
}

std::optional<QJsonDocument> ServiceClient::parseShape(const QByteArray &body, bool wantArray, const char *what)
{
    std::optional<QJsonDocument> document = parseJson(body, what);
    // A body that is no JSON at all was logged by parseJson() and passes through here without a
    // second warning.
    if (document && (wantArray ? !document->isArray() : !document->isObject())) {
        qCWarning(lcService, "%s answer is not a JSON %s, rejected", what, wantArray ? "array" : "object");
        return std::nullopt;
    }
    return document;
}

void ServiceClient::get(const QString &address, BodyFunction onBody, ErrorFunction error)
{
    m_http->get(toUrl(address), std::move(onBody), failureFor(std::move(error)));
}

void ServiceClient::post(const QString &address, const HttpClient::FormFields &form, BodyFunction onBody, ErrorFunction error,
                         const HttpClient::Headers &headers)
{
    m_http->postForm(toUrl(address), form, std::move(onBody), failureFor(std::move(error)), headers);
}

// Queued, so fn runs after the caller has returned; being bound to this object, it is dropped when
// the client is destroyed first.
void ServiceClient::later(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

HttpClient::Failure ServiceClient::failureFor(ErrorFunction error) const
{
    // The address is not logged: it may carry the player's uid, a group title or a code.
    return [error = std::move(error)](const QString &reason) {
        qCInfo(lcService) << "request failed:" << reason;
        if (error)
            error();
    };
}
