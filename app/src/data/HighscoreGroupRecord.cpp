#include "HighscoreGroupRecord.h"

HighscoreGroupRecord HighscoreGroupRecord::fromJson(const QJsonObject &group)
{
    HighscoreGroupRecord record;
    record.id = group.value(QStringLiteral("id")).toInt();
    record.title = group.value(QStringLiteral("title")).toString();
    record.code = group.value(QStringLiteral("code")).toString();
    record.isCompetition = group.value(QStringLiteral("isCompetition")).toBool();
    record.isPlayable = group.value(QStringLiteral("isPlayable")).toBool();
    record.quizUid = group.value(QStringLiteral("quizUid")).toString();
    return record;
}

QList<HighscoreGroupRecord> HighscoreGroupRecord::fromJsonArray(const QJsonArray &groups)
{
    QList<HighscoreGroupRecord> records;
    records.reserve(groups.size());
    for (const QJsonValue &group : groups) {
        if (group.isObject())
            records.append(fromJson(group.toObject()));
    }
    return records;
}
