#pragma once

#include <QMetaType>
#include <QString>

// One highscore group as the group service sends it, and the shape of every entry of the model's list of
// groups. The fixed rankings (public highscore, best games) carry only a title and isPlayable; their id
// is 0.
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

    friend bool operator==(const HighscoreGroupRecord &, const HighscoreGroupRecord &) = default;
};
Q_DECLARE_METATYPE(HighscoreGroupRecord)
