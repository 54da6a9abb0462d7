#pragma once

#include "data/HighscoreGroupRecord.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PropertyFileLoader;

// One score whose submission did not get through: what the submission needs besides the uid, which is
// the model's at the time it is sent again.
struct UnsentScore {
    QString submissionKey; // the game's key (ModelLocator::submissionKey()), one row per key
    int points = 0;
    QString name;
    QString email;   // empty: none
    int groupId = 0; // the group's id; 0: no group (the public ranking)
    qint64 queuedAt = 0; // ms since 1970 on the app's clock

    // The group as a submission takes it: a record with only the id, or none.
    std::optional<HighscoreGroupRecord> group() const;
};

// The queue of unsent scores in the local database (table unsent_score). The name entry queues a score
// when the player leaves it after a failed submission that no later one of the same game made good, and
// removes it when a submission of it succeeds; each start that has a uid sends the queue
// (UnsentScoreSender). A score is kept for keepDays() from when it was queued.
//
// The object is a light handle on the loader's connection: it may be built for one call and go before
// its statements end, since their callbacks do not use it. Statements run on the app's one connection in
// the order issued; a failed one is logged by the connection, and the callbacks say so (false, or no rows).
class UnsentScores
{
public:
    // Days a queued score is kept, when the property does not give a whole number of at least 1.
    static constexpr int DEFAULT_KEEP_DAYS = 7;
    static inline const QString KEEP_DAYS_PROPERTY = QStringLiteral("unsentScoreDays");

    // loader must outlive every statement issued (it owns the connection).
    explicit UnsentScores(PropertyFileLoader &loader);

    // Queues the score of a game, dated now on the app's clock. The arguments are those its last
    // submission had (HighscoreHelper::saveHighscore); a group without an id counts as none. A key that
    // is queued already keeps its row and queued time, with the name, address and group replaced by
    // these. done(true) once the row is stored; done(false) when the key is empty or the statement failed.
    void queueUnsent(const QString &submissionKey, int points, const QString &name, const QString &email,
                     const std::optional<HighscoreGroupRecord> &group, std::function<void(bool stored)> done = {});
    // Removes the score of that key, if queued; done(true) when the statement ran, whether or not a row
    // was there.
    void removeQueued(const QString &submissionKey, std::function<void(bool ok)> done = {});
    // First drops every score queued more than keepDays() ago (logged in one line when there were any),
    // then hands the others to done, oldest first (in queuing order for equal times); an empty list when
    // there are none or the table cannot be read.
    void loadQueued(std::function<void(const QList<UnsentScore> &scores)> done);

    // The property unsentScoreDays when it is a whole number of at least 1, else DEFAULT_KEEP_DAYS.
    int keepDays() const;

private:
    PropertyFileLoader &m_loader;
};
