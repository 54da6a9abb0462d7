/*
 * Keeps scores in a database table until they are sent or too old. queueUnsent() inserts or
 * updates a row, removeQueued() deletes one, and loadQueued() first clears out expired rows and
 * then reads the rest. Results come through callbacks that capture what they need by value and not
 * the object. A missing address or group is stored as NULL and comes back as empty text or 0.
 */
#include "UnsentScores.h"

#include "PropertyFileLoader.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"

#include <QLoggingCategory>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcUnsent, "quiz.unsent")

constexpr qint64 DAY_MS = 24 * 60 * 60 * 1000;

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}
} // namespace

std::optional<HighscoreGroupRecord> UnsentScore::group() const
{
    if (groupId <= 0)
        return std::nullopt;
    HighscoreGroupRecord record;
    record.id = groupId;
    return record;
}

UnsentScores::UnsentScores(PropertyFileLoader &loader)
    : m_loader(loader)
{
}

int UnsentScores::keepDays() const
{
    const double days = m_loader.getNumericValue(KEEP_DAYS_PROPERTY);
    // Checked before the cast to int, which is undefined for NaN and for values out of range. 14
    // is taken as it is; 0, 2.5 and 40000 all give the default of 7.
    if (!std::isfinite(days) || days < 1 || days > 36500 || days != std::floor(days))
        return DEFAULT_KEEP_DAYS;
    return int(days);
}

void UnsentScores::queueUnsent(const QString &submissionKey, int points, const QString &name, const QString &email,
                               const std::optional<HighscoreGroupRecord> &group, std::function<void(bool stored)> done)
{
    if (submissionKey.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    const QVariant groupId = group && group->hasId() ? QVariant(group->id) : QVariant(QMetaType::fromType<int>());
    // points and queued_at are absent from the update, so queueing a key again keeps the first
    // points and does not extend the time the row is kept.
    m_loader.dbConnection()->execute(
        QStringLiteral("INSERT INTO unsent_score (submission_key, points, name, email, highscore_group, queued_at) "
                       "VALUES (:key, :points, :name, :email, :grp, :queued) "
                       "ON CONFLICT(submission_key) DO UPDATE SET name=excluded.name, email=excluded.email, "
                       "highscore_group=excluded.highscore_group"),
        {{QStringLiteral("key"), submissionKey}, {QStringLiteral("points"), points}, {QStringLiteral("name"), name},
         {QStringLiteral("email"), textOrNull(email)}, {QStringLiteral("grp"), groupId},
         {QStringLiteral("queued"), m_loader.platform().clock().now()}},
        [done = std::move(done)](const SqlConnection::Result &result) {
            if (done)
                done(result.ok);
        });
}

void UnsentScores::removeQueued(const QString &submissionKey, std::function<void(bool ok)> done)
{
    m_loader.dbConnection()->execute(QStringLiteral("DELETE FROM unsent_score WHERE submission_key=:key"),
                                     {{QStringLiteral("key"), submissionKey}},
                                     [done = std::move(done)](const SqlConnection::Result &result) {
                                         if (done)
                                             done(result.ok);
                                     });
}

void UnsentScores::loadQueued(std::function<void(const QList<UnsentScore> &scores)> done)
{
    const int days = keepDays();
    // DAY_MS makes the product 64 bits wide: 7 days are 604800000 ms, and 36500 days far exceed an
    // int. A row queued exactly at the cutoff stays, as the comparison is strict.
    const qint64 cutoff = m_loader.platform().clock().now() - days * DAY_MS;
    SqlConnection *connection = m_loader.dbConnection();
    connection->execute(QStringLiteral("DELETE FROM unsent_score WHERE queued_at < :cutoff"), {{QStringLiteral("cutoff"), cutoff}},
                        [days](const SqlConnection::Result &result) {
                            if (result.ok && result.rowsAffected > 0)
                                qCInfo(lcUnsent, "%d unsent score(s) older than %d days dropped", result.rowsAffected, days);
                        });
    // Issued after the DELETE on the same connection, which runs statements in order, so expired
    // rows no longer appear. If the DELETE fails, this still runs and hands them out.
    connection->execute(
        QStringLiteral("SELECT submission_key, points, name, email, highscore_group, queued_at FROM unsent_score "
                       "ORDER BY queued_at, id"),
        {}, [done = std::move(done)](const SqlConnection::Result &result) {
            QList<UnsentScore> scores;
            for (const SqlConnection::Row &row : result.rows) {
                // The values are matched by position, so their order must be that of the fields of
                // UnsentScore.
                scores.append({row.value(QStringLiteral("submission_key")).toString(), row.value(QStringLiteral("points")).toInt(),
                               row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("email")).toString(),
                               row.value(QStringLiteral("highscore_group")).toInt(), row.value(QStringLiteral("queued_at")).toLongLong()});
            }
            if (done)
                done(scores);
        });
}
