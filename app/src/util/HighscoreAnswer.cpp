/*
 * Turns the body of a highscore answer into a HighscoreAnswer, and gives nullopt when the body
 * does not have the expected shape.
 */
#include "HighscoreAnswer.h"

#include "ServiceClient.h"
#include "data/HighscoreEntry.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<HighscoreAnswer> HighscoreAnswer::parse(const QByteArray &body)
{
    const std::optional<QJsonDocument> document = ServiceClient::parseShape(body, false, "highscore");
    if (!document)
        return std::nullopt;
    const QJsonObject object = document->object();
    HighscoreAnswer answer;
    const QJsonValue rows = object.value(QStringLiteral("highscoreWrapperList"));
    if (rows.isArray()) {
        QList<HighscoreEntry> entries;
        for (const QJsonValue &row : rows.toArray()) {
            if (row.isObject())
                entries.append(HighscoreEntry::fromJson(row.toObject()));
        }
        answer.list = HighscoreEntry::toList(entries);
    }
    answer.nameUnique = object.value(QStringLiteral("nameUnique")).toBool();
    const QJsonValue inxmail = object.value(QStringLiteral("inxmailStatus"));
    // A missing, null or non-boolean status leaves the optional unset, which
    // HighscoreHelper::route treats as neither accepted nor refused.
    if (inxmail.isBool())
        answer.inxmailStatus = inxmail.toBool();
    return answer;
}
