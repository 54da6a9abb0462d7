/*
 * Reads group records from the service's JSON and carries them to and from the map a screen
 * receives. toMap() and fromMap() walk the declared properties, so a new Q_PROPERTY travels with
 * them unaided; fromJson() names its fields one by one and has to be extended by hand.
 */
#include "HighscoreGroupRecord.h"

#include <QMetaProperty>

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

QVariantMap HighscoreGroupRecord::toMap() const
{
    QVariantMap data;
    const QMetaObject &meta = staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty field = meta.property(i);
        // The property name is the key, so renaming a property also changes the key that screens
        // read.
        data.insert(QString::fromLatin1(field.name()), field.readOnGadget(this));
    }
    return data;
}

HighscoreGroupRecord HighscoreGroupRecord::fromMap(const QVariantMap &data)
{
    HighscoreGroupRecord record;
    const QMetaObject &meta = staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty field = meta.property(i);
        const auto value = data.constFind(QString::fromLatin1(field.name()));
        // Tests for the key, not the value: a stored 0 or false is written like any other.
        // writeOnGadget() converts to the field's type, so "7" becomes id 7; a value it cannot
        // convert leaves the default.
        if (value != data.constEnd())
            field.writeOnGadget(&record, *value);
    }
    return record;
}
