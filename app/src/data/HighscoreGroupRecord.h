#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One highscore group as the group service sends it, and the shape of every entry of the model's list of
// groups. The fixed rankings (public highscore, best games) carry only a title and isPlayable; their id
// is 0. Usable from QML as a value: a QVariant holding a record exposes its fields.
struct HighscoreGroupRecord {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(bool isCompetition MEMBER isCompetition)
    Q_PROPERTY(bool isPlayable MEMBER isPlayable)
    Q_PROPERTY(QString quizUid MEMBER quizUid)
    Q_PROPERTY(bool notPopBack MEMBER notPopBack)
public:
    int id = 0;
    QString title;
    QString code;
    bool isCompetition = false;
    bool isPlayable = false;
    QString quizUid;
    bool notPopBack = false;

    // A group of the service has an id greater than 0; the fixed rankings have none.
    bool hasId() const { return id > 0; }
    // The same group: a group of the service by its id, a fixed ranking by its title.
    bool isSameGroup(const HighscoreGroupRecord &other) const
    {
        return id != 0 ? other.id == id : (other.id == 0 && other.title == title);
    }
    // Missing or mistyped fields keep their defaults; notPopBack is never read from an answer.
    static HighscoreGroupRecord fromJson(const QJsonObject &group);
    // Each element that is an object, in order; anything else is skipped.
    static QList<HighscoreGroupRecord> fromJsonArray(const QJsonArray &groups);
    // The record as a screen's data: each field under its own name, notPopBack included.
    QVariantMap toMap() const;
    // Fields missing from data keep their defaults.
    static HighscoreGroupRecord fromMap(const QVariantMap &data);

    friend bool operator==(const HighscoreGroupRecord &, const HighscoreGroupRecord &) = default;
};
Q_DECLARE_METATYPE(HighscoreGroupRecord)
