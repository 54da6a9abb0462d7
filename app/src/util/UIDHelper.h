#pragma once

#include "ServiceClient.h"

#include <QString>

#include <functional>
#include <optional>

// Fetches this installation's player id (uid) from the identity service, proves it genuine by its
// checksum, stores it in the local database with the model's user name and e-mail address and hands it
// to the ready function; keeping it in the model is the caller's task. One object serves one request.
class UIDHelper : public ServiceClient
{
    Q_OBJECT
public:
    using ReadyFunction = std::function<void(const QString &uid)>;
    static inline const QString CHECKSUM_ERROR = QStringLiteral("UID checksum not equals!");

    // error, when given, is called when the request fails or its answer fails the check.
    UIDHelper(ModelLocator &model, PropertyFileLoader &loader, ErrorFunction error = {}, QObject *parent = nullptr);

    // Requests a uid. A failed request calls the error function; so does an answer that fails its check
    // (a login page, a proxy's error page, another salt), which is logged as CHECKSUM_ERROR and stores
    // nothing.
    void getUID(ReadyFunction ready);
    // The verified uid; empty before.
    QString uid() const { return m_uid; }

    // The uid carried by an answer: the hex text of uid "#" checksum "#" ...; nullopt when it is not
    // hexadecimal, has no checksum, an empty uid, or a checksum other than that of the uid salt (exactly,
    // lowercase).
    static std::optional<QString> verifiedUid(const QByteArray &body);
    // True when the text contains, anywhere, a run of [a-z0-9._-]+ "@" [a-z0-9.-]+ "." [a-z]{2,4};
    // case-sensitive.
    static bool isValidEmail(const QString &text);
    // The uid salt shared with the identity service.
    static QString sharedSecret();

private:
    void onAnswer(const QByteArray &body, const ReadyFunction &ready);

    ErrorFunction m_error;
    QString m_uid;
};
