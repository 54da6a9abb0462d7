#include "HighscoreHelper.h"

#include "PropertyFileLoader.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"

#include <QCryptographicHash>
#include <QDateTime>

QString HighscoreHelper::generateChecksum(const QString &text, const QString &secret)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(secret.toUtf8());
    hash.addData(text.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

void HighscoreHelper::getHighscores(ListFunction success, ErrorFunction error, const QVariant &groupId)
{
    Q_UNUSED(groupId)
    if (PropertyFileLoader::getInstance()->getBooleanValue(QStringLiteral("rankingEnabled"))) {
        // The online rankings come with the service client; until then the request fails.
        if (error)
            error();
        return;
    }
    PropertyFileLoader::getInstance()->dbConnection()->execute(
        QStringLiteral("SELECT id, name, points, playdate FROM highscore ORDER BY points DESC"), {},
        [success = std::move(success)](const SqlConnection::Result &result) {
            if (!result.ok || !success)
                return;
            if (result.rows.isEmpty()) {
                success(QVariant());
                return;
            }
            QVariantList rows;
            for (const SqlConnection::Row &row : result.rows)
                rows.append(row);
            success(rows);
        });
}

void HighscoreHelper::addHighscore(const QString &name, int points, std::function<void(const QVariant &result)> completion)
{
    const QString playdate = QDateTime::fromMSecsSinceEpoch(Platform::clock().now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    PropertyFileLoader::getInstance()->dbConnection()->execute(
        QStringLiteral("INSERT INTO highscore (name, points, playdate) VALUES (:name, :points, :playdate)"),
        {{QStringLiteral("name"), name}, {QStringLiteral("points"), points}, {QStringLiteral("playdate"), playdate}},
        [completion = std::move(completion)](const SqlConnection::Result &result) {
            if (result.ok && completion)
                completion(result.lastInsertId);
        });
}

void HighscoreHelper::resetLocalHighscore()
{
    PropertyFileLoader::getInstance()->dbConnection()->execute(QStringLiteral("delete from highscore;"));
}
