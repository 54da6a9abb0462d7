#pragma once

#include "ServiceClient.h"
#include "data/HighscoreGroupRecord.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Client of the online highscore service and keeper of the local highscore table. One object serves one
// request. Its checksum function is shared by the catalogue, the score submission and the player
// identity, each with its own secret.
//
// Rankings reach the success function as a QVariantList of HighscoreEntry values, or as an invalid
// QVariant for "no list" (an empty answer, an answer without rows, an empty local table). A failed
// request, an answer that is not a JSON object and a failing local query call the error function.
class HighscoreHelper : public ServiceClient
{
    Q_OBJECT
public:
    using ListFunction = std::function<void(const QVariant &rows)>;
    using Handler = std::function<void()>;
    // Between the registration handler and the success function after a competition registration.
    static constexpr qint64 REGISTRATION_DELAY_MS = 2000;

    HighscoreHelper(ModelLocator &model, PropertyFileLoader &loader, QObject *parent = nullptr);

    // The MD5 digest of secret followed by text (both as UTF-8), as 32 lowercase hexadecimal digits.
    static QString generateChecksum(const QString &text, const QString &secret);
    // The score salt shared with the highscore service.
    static QString sharedSecret();
    // points#uid#name, and #email when email is not empty; a "#" inside name or email stays as it is.
    static QString submissionText(int points, const QString &uid, const QString &name, const QString &email);
    // value (lowercase hex of the UTF-8 text), checksum (of the text with the score salt) and, for a
    // group with an id, highscoreGroup; in this order.
    static HttpClient::FormFields submissionForm(int points, const QString &uid, const QString &name, const QString &email,
                                                 const std::optional<HighscoreGroupRecord> &group);

    // The request header that carries a submission key.
    static inline const QByteArray SUBMISSION_KEY_HEADER = QByteArrayLiteral("Idempotency-Key");

    // Submits one score. The answer goes to uniqueNameHandler when the name was not free (the score is
    // not saved), to inxmailErrorHandler when the address was refused, to inxmailSuccessHandler and,
    // REGISTRATION_DELAY_MS later, to success when it was accepted; otherwise to success. Handlers that
    // are not set are passed over. Without a uid nothing is sent and error is called.
    // submissionKey (ModelLocator::submissionKey() of the finished game) goes in the Idempotency-Key
    // header: the back end saves a game once per key, and answers a repeat of a saved key as it did the
    // first time without saving again; a name clash saves nothing, so a retry under another name with
    // the same key is saved. An empty key sends no header.
    void saveHighscore(int points, const QString &uid, const QString &name, ListFunction success, ErrorFunction error,
                       const QString &email = QString(), const std::optional<HighscoreGroupRecord> &group = std::nullopt,
                       const QString &submissionKey = QString());
    // The headers of a submission with that key; none for an empty key.
    static HttpClient::Headers submissionHeaders(const QString &submissionKey);
    // The ranking of everybody, or of the group with that id (greater than 0); without uid it is asked
    // for by the quiz's id.
    void loadHighscore(const QString &uid, ListFunction success, ErrorFunction error, const QVariant &groupId = QVariant());
    // The ranking to show: loadHighscore with the model's uid, or, with rankingEnabled off, the local
    // table, best first (rows with equal points in the database's order); the group takes no part then.
    void getHighscores(ListFunction success, ErrorFunction error, const QVariant &groupId = QVariant());
    // The best single games: overall, of the last 7 days, of the last 24 hours; and the model's player's
    // own games. Without a uid nothing is sent and success gets no list.
    void getBestGames(const QString &uid, ListFunction success, ErrorFunction error);
    void getBestGames7Days(const QString &uid, ListFunction success, ErrorFunction error);
    void getBestGames24Hours(const QString &uid, ListFunction success, ErrorFunction error);
    void getOwnHighscores(ListFunction success, ErrorFunction error);

    // Adds one row to the local table, dated now in local time; completion gets the statement's result.
    void addHighscore(const QString &name, int points, std::function<void(const QVariant &result)> completion = {});
    // Empties the local table.
    void resetLocalHighscore();

    // Answer handlers of a submission, set by the caller before saveHighscore.
    Handler uniqueNameHandler;
    Handler inxmailErrorHandler;
    Handler inxmailSuccessHandler;

private:
    void getGames(const QString &key, const QString &uid, ListFunction success, ErrorFunction error);
    void route(const QByteArray &body, const ListFunction &success, const ErrorFunction &error);
    // success with no list, from the event loop: the answer to a request that needs a uid and has none.
    void noListLater(ListFunction success);
    void getLocalHighscores(ListFunction success, ErrorFunction error);
};
