#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Client of the online highscore service and keeper of the local highscore table. One object serves one
// request. Its checksum function is shared by the catalogue, the score submission and the player
// identity, each with its own secret.
class HighscoreHelper
{
public:
    // Receives a ranking: a QVariantList of rows, or an invalid QVariant for "no list".
    using ListFunction = std::function<void(const QVariant &rows)>;
    using ErrorFunction = std::function<void()>;

    // The MD5 digest of secret followed by text (both as UTF-8), as 32 lowercase hexadecimal digits.
    static QString generateChecksum(const QString &text, const QString &secret);

    // The ranking to show. With rankingEnabled off it is the local table, best first (rows with equal
    // points in the database's order), and group and error function take no part; no rows: no list.
    void getHighscores(ListFunction success, ErrorFunction error, const QVariant &groupId = QVariant());
    // Adds one row to the local table, dated now in local time; completion gets the statement's result.
    void addHighscore(const QString &name, int points, std::function<void(const QVariant &result)> completion = {});
    // Empties the local table.
    void resetLocalHighscore();
};
