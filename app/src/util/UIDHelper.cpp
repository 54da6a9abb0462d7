/*
 * Asks a web service for a player id and accepts it after checking the checksum that comes with
 * it. getUID() sends the request, and onAnswer() receives the body and has verifiedUid() decode
 * it; a uid that passes is kept in m_uid, saved in the local database and then given to the
 * caller's function. A failed request and a failed check both end in m_error.
 */
#include "UIDHelper.h"

#include "HighscoreHelper.h"
#include "LocalDatabase.h"
#include "PropertyFileLoader.h"
#include "ServiceSalts.h"
#include "data/ModelLocator.h"

#include <QRegularExpression>

namespace {
// QByteArray::fromHex() skips characters that are not hexadecimal instead of failing, so the text
// is checked before decoding. Empty text passes here and is turned down by verifiedUid() for want
// of a "#".
bool isHex(const QByteArray &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}
} // namespace

UIDHelper::UIDHelper(ModelLocator &model, PropertyFileLoader &loader, ErrorFunction error, QObject *parent)
    : ServiceClient(model, loader, parent)
    , m_error(std::move(error))
{
}

QString UIDHelper::sharedSecret()
{
    return ServiceSalts::uid();
}

void UIDHelper::getUID(ReadyFunction ready)
{
    PropertyFileLoader *loader = this->loader();
    const QString address = loader->getValue(QStringLiteral("uidurl")) + QLatin1Char('=')
                            + HttpClient::encodeComponent(loader->getValue(QStringLiteral("quizId")));
    get(address, [this, ready = std::move(ready)](const QByteArray &body) { onAnswer(body, ready); }, m_error);
}

void UIDHelper::onAnswer(const QByteArray &body, const ReadyFunction &ready)
{
    const std::optional<QString> uid = verifiedUid(body);
    if (!uid) {
        qCritical().noquote() << CHECKSUM_ERROR;
        call(m_error);
        return;
    }
    m_uid = *uid;
    ModelLocator *model = this->model();
    loader()->database()->saveUid(m_uid, model->username(), {}, model->email());
    if (ready)
        ready(m_uid);
}

std::optional<QString> UIDHelper::verifiedUid(const QByteArray &body)
{
    const QByteArray hex = body.trimmed();
    if (!isHex(hex))
        return std::nullopt;
    // For example, 3432236162 decodes to 42#ab: uid 42, checksum ab. Further parts are ignored.
    const QStringList parts = QString::fromUtf8(QByteArray::fromHex(hex)).split(QLatin1Char('#'));
    if (parts.size() < 2 || parts[0].isEmpty())
        return std::nullopt;
    if (HighscoreHelper::generateChecksum(parts[0], sharedSecret()) != parts[1])
        return std::nullopt;
    return parts[0];
}

bool UIDHelper::isValidEmail(const QString &text)
{
    static const QRegularExpression run(QStringLiteral("[a-z0-9._-]+@[a-z0-9.-]+\\.[a-z]{2,4}"));
    return run.match(text).hasMatch();
}
