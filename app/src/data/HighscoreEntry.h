#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One row of a ranking. Rows of the service carry index, name, playdate (shown as received), points and
// self; rows of the local table carry id, name, points and playdate (local "yyyy-MM-dd HH:mm:ss"), with
// index 0 and self false. A QVariant holding an entry converts to a QVariantMap of its fields.
struct HighscoreEntry {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString playdate MEMBER playdate)
    Q_PROPERTY(int points MEMBER points)
    Q_PROPERTY(bool self MEMBER self)
    Q_PROPERTY(int id MEMBER id)
public:
    int index = 0;
    QString name;
    QString playdate;
    int points = 0;
    bool self = false;
    int id = 0;

    // Missing or mistyped fields keep their defaults.
    static HighscoreEntry fromJson(const QJsonObject &row);
    static HighscoreEntry fromLocalRow(const QVariantMap &row);
    QVariantMap toVariantMap() const;

    // A ranking as the helpers hand it on: a QVariantList of entries. fromList() reads one back (entries
    // only; anything else in the list is skipped).
    static QVariant toList(const QList<HighscoreEntry> &entries);
    static QList<HighscoreEntry> fromList(const QVariant &list);

    friend bool operator==(const HighscoreEntry &, const HighscoreEntry &) = default;
};
Q_DECLARE_METATYPE(HighscoreEntry)
