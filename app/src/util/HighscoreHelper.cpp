/*
 * Submits scores, loads rankings and keeps a local score table. A submission is built from one
 * text that is sent hex-encoded along with its checksum. Answers to submissions, rankings and best
 * games pass through route, which stores the rows in the model and then picks the one callback
 * path that fits. The player's own games and the local table bypass route and leave the model's
 * highscores alone. Handlers must be set before the answer arrives, because route reads them at
 * that moment.
 */
#include "HighscoreHelper.h"

#include "HighscoreAnswer.h"
#include "PropertyFileLoader.h"
#include "ServiceSalts.h"
#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"

#include <QCryptographicHash>
#include <QDateTime>

HighscoreHelper::HighscoreHelper(ModelLocator &model, PropertyFileLoader &loader, QObject *parent)
    : ServiceClient(model, loader, parent)
{
}

QString HighscoreHelper::generateChecksum(const QString &text, const QString &secret)
{
    // Feeding the two parts one after the other hashes their concatenation, so the order matters:
    // text before secret would give a different digest.
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(secret.toUtf8());
    hash.addData(text.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString HighscoreHelper::sharedSecret()
{
    return ServiceSalts::score();
}

QString HighscoreHelper::submissionText(int points, const QString &uid, const QString &name, const QString &email)
{
    // 120 points, uid "u7" and name "Ann" give "120#u7#Ann". Without an email there is no trailing
    // "#".
    QString text = QString::number(points) + QLatin1Char('#') + uid + QLatin1Char('#') + name;
    if (!email.isEmpty())
        text += QLatin1Char('#') + email;
    return text;
}

HttpClient::FormFields HighscoreHelper::submissionForm(int points, const QString &uid, const QString &name, const QString &email,
                                                       const std::optional<HighscoreGroupRecord> &group)
{
    // The value and the checksum are both made from this one string, so they cannot disagree. The
    // text "120#u7#Ann" is sent as the value "31323023753723416e6e".
    const QString text = submissionText(points, uid, name, email);
    HttpClient::FormFields form{{QStringLiteral("value"), QString::fromLatin1(text.toUtf8().toHex())},
                                {QStringLiteral("checksum"), generateChecksum(text, sharedSecret())}};
    // A group without an id is left out, and the form then has just its first two fields.
    if (group && group->hasId())
        form.append({QStringLiteral("highscoreGroup"), QString::number(group->id)});
    return form;
}

HttpClient::Headers HighscoreHelper::submissionHeaders(const QString &submissionKey)
{
    if (submissionKey.isEmpty())
        return {};
    return {{SUBMISSION_KEY_HEADER, submissionKey.toLatin1()}};
}

void HighscoreHelper::saveHighscore(int points, const QString &uid, const QString &name, ListFunction success,
                                    ErrorFunction error, const QString &email, const std::optional<HighscoreGroupRecord> &group,
                                    const QString &submissionKey)
{
    // A score that cannot be sent is a failure, so error is called here, whereas the best games
    // and own games answer a missing uid with "no list".
    if (uid.isEmpty()) {
        answerLater(std::move(error));
        return;
    }
    post(address(QStringLiteral("highscoreurl")), submissionForm(points, uid, name, email, group),
         [this, success = std::move(success), error](const QByteArray &body) { route(body, success, error); }, error,
         submissionHeaders(submissionKey));
}

void HighscoreHelper::loadHighscore(const QString &uid, ListFunction success, ErrorFunction error, const QVariant &groupId)
{
    // Without a uid the address gets two parts, "app" and the quiz's id, in place of the uid.
    const QStringList player = uid.isEmpty() ? QStringList{QStringLiteral("app"), quizIdentifier()} : QStringList{uid};
    QString ranking = address(QStringLiteral("highscoreurl"), player);
    // A group id of 12 adds highscoreGroup=12. An invalid variant, 0, a negative number or a text
    // that is not a number (toInt gives 0) asks for the ranking of everybody.
    if (groupId.isValid() && groupId.toInt() > 0)
        ranking = withQuery(ranking, QStringLiteral("highscoreGroup"), QString::number(groupId.toInt()));
    get(ranking, [this, success = std::move(success), error](const QByteArray &body) { route(body, success, error); }, error);
}

void HighscoreHelper::getHighscores(ListFunction success, ErrorFunction error, const QVariant &groupId)
{
    // The local branch drops groupId, as the local table has no group column to filter by in its
    // query.
    if (loader()->getBooleanValue(QStringLiteral("rankingEnabled")))
        loadHighscore(model()->uid(), std::move(success), std::move(error), groupId);
    else
        getLocalHighscores(std::move(success), std::move(error));
}

void HighscoreHelper::getBestGames(const QString &uid, ListFunction success, ErrorFunction error)
{
    getGames(QStringLiteral("bestGamesUrl"), uid, std::move(success), std::move(error));
}

void HighscoreHelper::getBestGames7Days(const QString &uid, ListFunction success, ErrorFunction error)
{
    getGames(QStringLiteral("bestGames7DUrl"), uid, std::move(success), std::move(error));
}

void HighscoreHelper::getBestGames24Hours(const QString &uid, ListFunction success, ErrorFunction error)
{
    getGames(QStringLiteral("bestGames24HUrl"), uid, std::move(success), std::move(error));
}

void HighscoreHelper::getOwnHighscores(ListFunction success, ErrorFunction error)
{
    // This answer is parsed here and not by route, so the player's own games do not replace the
    // ranking held in the model and no submission handler runs.
    const QString uid = model()->uid();
    if (uid.isEmpty()) {
        noListLater(std::move(success));
        return;
    }
    get(address(QStringLiteral("ownHighscoreurl"), {uid}),
        [success = std::move(success), error](const QByteArray &body) {
            if (body.isEmpty()) {
                call(success, QVariant());
                return;
            }
            const std::optional<HighscoreAnswer> answer = HighscoreAnswer::parse(body);
            if (answer)
                call(success, answer->list);
            else
                call(error);
        },
        error);
}

void HighscoreHelper::getGames(const QString &key, const QString &uid, ListFunction success, ErrorFunction error)
{
    // The three best-games requests differ only in the property key of their address. Their
    // answers go through route and so replace the model's highscores.
    if (uid.isEmpty()) {
        noListLater(std::move(success));
        return;
    }
    get(address(key, {uid}), [this, success = std::move(success), error](const QByteArray &body) { route(body, success, error); },
        error);
}

void HighscoreHelper::noListLater(ListFunction success)
{
    answerLater(std::move(success), QVariant());
}

void HighscoreHelper::route(const QByteArray &body, const ListFunction &success, const ErrorFunction &error)
{
    // An empty body leaves the model's highscores as they were, while a parsed answer without rows
    // overwrites them with an invalid value.
    if (body.isEmpty()) {
        call(success, QVariant());
        return;
    }
    const std::optional<HighscoreAnswer> answer = HighscoreAnswer::parse(body);
    if (!answer) {
        call(error);
        return;
    }
    model()->setHighscores(answer->list);
    // At most one branch runs, and a branch whose handler is unset falls through to the next. A
    // missing nameUnique also counts as taken, so an answer without that key reaches success only
    // while uniqueNameHandler is unset. When that handler runs, neither success nor error is
    // called.
    if (!answer->nameUnique && uniqueNameHandler) {
        uniqueNameHandler();
    } else if (answer->inxmailStatus == false && inxmailErrorHandler) {
        inxmailErrorHandler();
    } else if (answer->inxmailStatus == true && inxmailSuccessHandler) {
        inxmailSuccessHandler();
        // The list is copied into the callback because answer is gone by the time the delay ends.
        loader()->platform().clock().singleShot(REGISTRATION_DELAY_MS, this, [success, list = answer->list] {
            call(success, list);
        });
    } else if (success) {
        success(answer->list);
    }
}

void HighscoreHelper::getLocalHighscores(ListFunction success, ErrorFunction error)
{
    loader()->dbConnection()->execute(
        QStringLiteral("SELECT id, name, points, playdate FROM highscore ORDER BY points DESC"), {},
        [success = std::move(success), error = std::move(error)](const SqlConnection::Result &result) {
            if (!result.ok) {
                call(error);
                return;
            }
            // Without a receiver there is no point in converting the rows.
            if (!success)
                return;
            if (result.rows.isEmpty()) {
                // An empty table is reported as "no list", in the same form as an empty answer
                // from the service.
                success(QVariant());
                return;
            }
            QList<HighscoreEntry> entries;
            for (const SqlConnection::Row &row : result.rows)
                entries.append(HighscoreEntry::fromLocalRow(row));
            success(HighscoreEntry::toList(entries));
        });
}

void HighscoreHelper::addHighscore(const QString &name, int points, std::function<void(const QVariant &result)> completion)
{
    // The time comes from the platform's clock object, the same one that runs the registration
    // delay, and is stored as text.
    const QString playdate = QDateTime::fromMSecsSinceEpoch(loader()->platform().clock().now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    loader()->dbConnection()->execute(
        QStringLiteral("INSERT INTO highscore (name, points, playdate) VALUES (:name, :points, :playdate)"),
        {{QStringLiteral("name"), name}, {QStringLiteral("points"), points}, {QStringLiteral("playdate"), playdate}},
        [completion = std::move(completion)](const SqlConnection::Result &result) {
            // completion receives the id of the new row, and it runs only when the insert
            // succeeded.
            if (result.ok && completion)
                completion(result.lastInsertId);
        });
}

void HighscoreHelper::resetLocalHighscore()
{
    // This removes the rows but keeps the table, so addHighscore can go on inserting afterwards.
    loader()->dbConnection()->execute(QStringLiteral("delete from highscore;"));
}
