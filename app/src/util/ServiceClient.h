#pragma once

#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The common ground of the back end's clients: addresses from the property file, one HTTP request at a
// time, JSON answers, and answers given without a request. Every request ends in exactly one call of the
// caller's functions, success or error: a failed request and an answer that cannot be used (not JSON, not
// of the expected shape, failing its check) both call the error function. Destroying the client ends the
// request silently.
class ModelLocator;
class PropertyFileLoader;

class ServiceClient : public QObject
{
    Q_OBJECT
public:
    using ErrorFunction = std::function<void()>;
    using BodyFunction = std::function<void(const QByteArray &body)>;

    // model and loader must outlive the client.
    ServiceClient(ModelLocator &model, PropertyFileLoader &loader, QObject *parent = nullptr);

    // The HTTP client of this object, to adjust its timeout or size limit.
    HttpClient *http() const { return m_http; }

    // The property value of key followed by "/" and each segment, percent-encoded as a path segment.
    QString address(const QString &key, const QStringList &segments = {}) const;
    // "?" or "&" (after the text so far), name, "=" and the value percent-encoded as a query value.
    static QString withQuery(const QString &address, const QString &name, const QString &value);
    // The quiz's id as the back end knows it: the whole number when the property holds a number,
    // otherwise the text.
    QString quizIdentifier() const;
    // The body as JSON; nullopt, with a warning in the log, when it is not valid JSON.
    static std::optional<QJsonDocument> parseJson(const QByteArray &body, const char *what);
    // The body as a JSON object (or array with wantArray); nullopt, logged, for anything else.
    static std::optional<QJsonDocument> parseShape(const QByteArray &body, bool wantArray, const char *what);

protected:
    ModelLocator *model() const { return &m_model; }
    PropertyFileLoader *loader() const { return &m_loader; }

    // GETs address (or POSTs form, with the extra headers); a failure is logged and calls error, which
    // can read the answer's status from http()->lastStatus().
    void get(const QString &address, BodyFunction onBody, ErrorFunction error);
    void post(const QString &address, const HttpClient::FormFields &form, BodyFunction onBody, ErrorFunction error,
              const HttpClient::Headers &headers = {});
    // Calls fn with the values from the event loop, as an answer would arrive, when fn is set: the
    // answer to a request that is not sent.
    template <typename... Args, typename... Values>
    void answerLater(std::function<void(Args...)> fn, Values... values)
    {
        later([fn = std::move(fn), values...] { call(fn, values...); });
    }
    // fn(args...) when fn is set.
    template <typename Fn, typename... Args>
    static void call(const Fn &fn, Args &&...args)
    {
        if (fn)
            fn(std::forward<Args>(args)...);
    }

private:
    void later(std::function<void()> fn);
    HttpClient::Failure failureFor(ErrorFunction error) const;

    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    HttpClient *m_http;
};
