#pragma once

#include "ServiceClient.h"
#include "data/HighscoreGroupRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Client of the highscore group service: creates a group, loads all groups that concern a player into
// the model's list, joins a group by its code, leaves or (as its owner) deletes a group. One request at
// a time; the next may start once the previous answer has been handled.
//
// A failed request, and an answer that is not JSON or not of the expected shape, call the error function
// (for a creation with a null message and code) and leave the model's list as it was. Without a uid
// nothing is sent, and the caller hears what an empty answer means for that request.
class HighscoreGroupHelper : public ServiceClient
{
    Q_OBJECT
public:
    using GroupFunction = std::function<void(const std::optional<HighscoreGroupRecord> &group)>;
    using CreateErrorFunction = std::function<void(const QString &message, const QString &code)>;
    using GroupsFunction = std::function<void(const std::optional<QList<HighscoreGroupRecord>> &groups)>;
    using JoinFunction = std::function<void(const HighscoreGroupRecord &group)>;
    using AnswerFunction = std::function<void(const QVariant &answer)>;

    HighscoreGroupHelper(ModelLocator &model, PropertyFileLoader &loader, QObject *parent = nullptr);

    // success gets the new group, or nothing for an empty answer; error gets the service's errorMessage
    // and error ("HG-1": the title is taken) when the answer sets error.
    void createNewHighscoreGroup(const QString &uid, const QString &title, GroupFunction success, CreateErrorFunction error);
    // Replaces the model's list, in one step, by the player's groups (competition groups first, each
    // class in the service's order) followed by the four fixed rankings; success gets the groups in the
    // service's order. An empty answer calls success with nothing and leaves the list unchanged.
    void loadAllHighscoreGroupsForUid(const QString &uid, GroupsFunction success, ErrorFunction error);
    // success gets the joined group; an empty answer calls error.
    void joinHighscoreGroup(const QString &uid, const QString &code, JoinFunction success, ErrorFunction error);
    // The owner deletes the group, a member leaves it. success gets the parsed answer, or an invalid
    // QVariant for an empty one.
    void optOut(const QString &uid, int groupId, AnswerFunction success, ErrorFunction error);

    // Competition groups before all others, keeping the order within each class.
    static QList<HighscoreGroupRecord> orderByCompetition(QList<HighscoreGroupRecord> groups);
};
