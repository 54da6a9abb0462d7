/*
 * Carries the app's local SQLite file from first copy to daily use. Opening runs as a chain of
 * callbacks: copy the shipped file if needed, open it, migrate it, read the player's row, call the
 * waiting ready functions, then read the settings. A failed open skips to the end of that chain
 * with the model's defaults. The remaining methods each send parameterised statements to the same
 * connection and return before the answer arrives, so results reach the caller or the model
 * through callbacks. The day's advertising row has to be created by a count check before displays
 * can be counted on it.
 */
#include "LocalDatabase.h"

#include "Migration.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {
// The advertising day: midnight at the start of the current UTC day, in local time. "now" is bound as
// :now from the app's clock (UTC text), so the day and the display times follow it.
const QString kDayKey = QStringLiteral("datetime(:now, 'start of day', 'localtime')");

// A QVariant made from a null QString is not itself null in Qt 6, so the null is built explicitly
// to bind SQL NULL. Empty but non-null text stays empty text.
QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}
} // namespace

LocalDatabase::LocalDatabase(Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{
}

// Defined here because the header only forward-declares Migration, and unique_ptr needs the
// complete type to delete it. The connection is declared before the migration, so it is destroyed
// after the object that refers to it.
LocalDatabase::~LocalDatabase() = default;

// Drops the callback on failure. Methods whose caller must hear of a failure, such as
// loadLastAdDisplayCount(), call m_connection.execute() directly and look at result.ok.
void LocalDatabase::query(const QString &sql, const QVariantMap &parameters, RowsCallback callback)
{
    m_connection.execute(sql, parameters, [callback = std::move(callback)](const SqlConnection::Result &result) {
        if (result.ok && callback)
            callback(result.rows);
    });
}

bool LocalDatabase::copyShippedDatabase(const QString &target) const
{
    // The second argument of resolve() chooses the copy: false gives the shipped file, true (in
    // openDatabase) the working one in storage.
    const QString shipped = m_platform.dirs().resolve(DATABASE_FILENAME, false);
    if (!QDir().mkpath(QFileInfo(target).path())) {
        qWarning().noquote() << "database: cannot create the folder of" << target;
        return false;
    }
    // Copy beside the target and rename, so that an interrupted copy never looks like a database.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a partial file left by an interrupted run would make each
    // later copy fail.
    QFile::remove(partial);
    if (!QFile::copy(shipped, partial)) {
        qWarning().noquote() << "database: cannot copy" << shipped << "to" << partial;
        return false;
    }
    // The copy takes over the source's permissions; from a read-only source the database could not
    // be written.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    // QFile::rename does not overwrite either, so target must not exist. openDatabase() checks
    // that first, and replaceDamaged() moves the old file away.
    if (!QFile::rename(partial, target)) {
        qWarning().noquote() << "database: cannot move" << partial << "to" << target;
        QFile::remove(partial);
        return false;
    }
    return true;
}

void LocalDatabase::openDatabase(std::function<void()> ready)
{
    m_databaseReady = true;
    if (m_connection.isOpen()) {
        if (ready)
            ready();
        return;
    }
    if (m_opening) {
        // A second request while the first is under way: serve it when the first is done.
        auto first = std::move(m_ready);
        // Wraps the earlier function and the new one into one, so requests are answered in the
        // order they came: a third call wraps the pair of the first two. Either may be empty,
        // hence both checks.
        m_ready = [first = std::move(first), ready = std::move(ready)] {
            if (first)
                first();
            if (ready)
                ready();
        };
        return;
    }
    m_opening = true;
    m_ready = std::move(ready);
    const QString working = m_platform.dirs().resolve(DATABASE_FILENAME, true);
    if (!QFileInfo::exists(working) && !copyShippedDatabase(working)) {
        // Without the shipped file an empty database would be created and half migrated.
        startWithDefaults();
        return;
    }
    // Quiet because the handler below writes its own warning, or replaceDamaged() does.
    m_connection.open(working, [this, working](const SqlConnection::Result &result) {
        if (result.ok) {
            onDatabaseOpened();
        } else if (result.damaged && replaceDamaged(working, result.error)) {
            // The fresh copy gets one attempt. A second failure goes to the defaults rather than
            // to another replacement, so this cannot loop.
            m_connection.open(working, [this](const SqlConnection::Result &again) {
                if (again.ok)
                    onDatabaseOpened();
                else
                    startWithDefaults();
            });
        } else {
            qWarning().noquote() << "database: cannot open" << working << "-" << result.error;
            startWithDefaults();
        }
    }, SqlConnection::OnFailure::Quiet);
}

bool LocalDatabase::replaceDamaged(const QString &working, const QString &error) const
{
    // The file and its journal keep their pairing under the new name, so that what they hold can still
    // be recovered; a journal left behind would be played into the fresh copy.
    const QString aside = working + QStringLiteral(".corrupt-") + QString::number(m_platform.clock().now());
    // Comes first: if the file cannot be moved, its journal is still untouched beside it and the
    // pair stays whole.
    if (!QFile::rename(working, aside)) {
        qWarning().noquote() << "database:" << working << "is damaged (" + error + ") and cannot be set aside";
        return false;
    }
    // SQLite finds a journal by the database's name plus a suffix, so "quiz.db-wal" has to become
    // "quiz.db.corrupt-<ms>-wal" to match the renamed file.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (QFile::exists(working + suffix))
            QFile::rename(working + suffix, aside + suffix);
    }
    // The shared-memory file is just an index into the WAL, which SQLite rebuilds, so it need not
    // be kept.
    QFile::remove(working + QStringLiteral("-shm"));
    if (!copyShippedDatabase(working))
        return false;
    qWarning().noquote() << "database:" << working << "is damaged (" + error + "); set aside as" << QFileInfo(aside).fileName()
                         << "and replaced by the shipped copy";
    return true;
}

void LocalDatabase::startWithDefaults()
{
    // Cleared before ready runs, and m_ready is emptied by the exchange, so a ready function may
    // call openDatabase() again: that starts a new attempt instead of joining the finished one.
    m_opening = false;
    if (auto ready = std::exchange(m_ready, nullptr))
        ready();
    if (onLoadSettingsCallback)
        onLoadSettingsCallback();
}

void LocalDatabase::onDatabaseOpened()
{
    // The scripts are read from the shipped folder, not from storage, where just the database file
    // is copied.
    const QString scripts = QFileInfo(m_platform.dirs().resolve(DATABASE_FILENAME, false)).path();
    // Kept in a member because the migration works through callbacks that refer to it after this
    // method has returned. The function given here runs once its scripts are done.
    m_migration = std::make_unique<Migration>(m_connection, scripts, [this] {
        // The player query and the settings query fall back to the model's defaults when they fail.
        m_connection.execute(QStringLiteral("SELECT username, email, uid FROM player_uid"), {}, [this](const SqlConnection::Result &result) {
            ModelLocator *model = this->model();
            if (model && result.ok && !result.rows.isEmpty()) {
                const SqlConnection::Row &player = result.rows.first();
                model->setUsername(player.value(QStringLiteral("username")).toString());
                model->setUid(player.value(QStringLiteral("uid")).toString());
                model->setEmail(player.value(QStringLiteral("email")).toString());
            }
            // Reached whether or not the player query succeeded, so waiting callers are released
            // in both cases.
            m_opening = false;
            if (auto ready = std::exchange(m_ready, nullptr))
                ready();
        });
        // Queued behind the player query on the same connection, so ready runs before the settings
        // reach the model. Code that needs the settings waits for onLoadSettingsCallback.
        loadSettings();
    });
    m_migration->loadSqlScripts();
}

void LocalDatabase::loadSettings()
{
    m_connection.execute(QStringLiteral("SELECT * FROM settings"), {}, [this](const SqlConnection::Result &result) {
        if (result.ok)
            applySettings(result.rows);
        if (onLoadSettingsCallback)
            onLoadSettingsCallback();
    });
}

void LocalDatabase::applySettings(const Rows &rows)
{
    if (rows.isEmpty())
        return;
    ModelLocator *model = this->model();
    if (!model)
        return;
    const SqlConnection::Row &settings = rows.first();
    model->setSoundOn(settings.value(QStringLiteral("sound")).toInt() == 1);
    // Three states are kept apart: 1 is on, 0 is off, and NULL means undecided. toInt() gives 0
    // for NULL as well, so without the isNull() checks an undecided player would be read as having
    // tracking off. Another number, such as 2, also counts as undecided.
    const QVariant tracking = settings.value(QStringLiteral("tracking"));
    if (tracking.toInt() == 1 && !tracking.isNull())
        model->setTrackingOn(true);
    else if (tracking.toInt() == 0 && !tracking.isNull())
        model->setTrackingOn(false);
    else
        model->setTrackingUndefined(true);
    model->setLastUsedHighscoreGroupId(settings.value(QStringLiteral("last_highscore_group")).toInt());
}

void LocalDatabase::updateSettings(bool soundOn, bool musicOn, bool trackingOn)
{
    // Changes the row with id 1 and adds none if it is missing. Tracking is written as 0 or 1, so
    // after this call the undecided state is gone from the row.
    m_connection.execute(QStringLiteral("UPDATE settings SET sound=:sint, music=:mint, tracking=:tint where id=1"),
                         {{QStringLiteral("sint"), soundOn ? 1 : 0}, {QStringLiteral("mint"), musicOn ? 1 : 0}, {QStringLiteral("tint"), trackingOn ? 1 : 0}});
}

void LocalDatabase::updateLastHighscoreGroup(int groupId)
{
    m_connection.execute(QStringLiteral("UPDATE settings SET last_highscore_group=:lastHighscoreGroup where id=1"),
                         {{QStringLiteral("lastHighscoreGroup"), groupId}});
}

void LocalDatabase::loadAdvertise(AdvertiseLoaded loaded)
{
    query(QStringLiteral("SELECT * FROM advertise"), {}, [this, loaded = std::move(loaded)](const Rows &rows) {
        // An empty table leaves the model's index as it is, and loaded is still called.
        if (ModelLocator *model = this->model(); model && !rows.isEmpty())
            model->setLastAdIndex(rows.first().value(QStringLiteral("last_ad_index")).toInt());
        if (loaded)
            loaded();
    });
}

void LocalDatabase::updateAdvertise(int lastAdIndex)
{
    m_connection.execute(QStringLiteral("UPDATE advertise SET last_ad_index=:lai where id=1"), {{QStringLiteral("lai"), lastAdIndex}});
}

QDateTime LocalDatabase::localDateTime(const QString &text)
{
    // The length picks the format: 10 characters of date, a blank and 8 of time make 19. Other
    // lengths, such as the empty text of a NULL column, give an invalid date and time.
    if (text.size() == 19)
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime();
}

QVariantMap LocalDatabase::nowParameter() const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_platform.clock().now(), Qt::UTC);
    return {{QStringLiteral("now"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
}

void LocalDatabase::loadLastAdDisplayCount(AdDisplayCount answer)
{
    if (!answer)
        return;
    // The day key is UTC midnight written as local time: at 23:30 UTC, on a device two hours
    // ahead, it is 02:00:00 of that UTC date. The insert and the update use the same expression;
    // if one differed, the day's row would no longer be found.
    const QString sql = QStringLiteral("SELECT value, datetime(display_date, 'localtime') FROM last_ads where datetime(display_day) = ") + kDayKey;
    m_connection.execute(sql, nowParameter(), [this, answer = std::move(answer)](const SqlConnection::Result &result) {
        if (!result.ok) {
            // The day's count cannot be read: it counts as full, so the caller still hears back.
            answer(std::numeric_limits<int>::max(), QDateTime());
            return;
        }
        onLastAdDisplayCount(result.rows, answer);
    });
}

void LocalDatabase::onLastAdDisplayCount(const Rows &rows, AdDisplayCount answer)
{
    if (!rows.isEmpty()) {
        const SqlConnection::Row &today = rows.first();
        // The column has no alias, so its key is the text of the expression. It must match the
        // SELECT in loadLastAdDisplayCount() character for character.
        const QString lastDisplay = today.value(QStringLiteral("datetime(display_date, 'localtime')")).toString();
        answer(today.value(QStringLiteral("value")).toInt(), localDateTime(lastDisplay));
        return;
    }
    // Two checks that overlap both find no row: only the first creates it.
    const QString sql = QStringLiteral("INSERT INTO last_ads (display_date, display_day, value) SELECT datetime(:now), ") + kDayKey
                        + QStringLiteral(", 0 WHERE NOT EXISTS (SELECT 1 FROM last_ads where datetime(display_day) = ") + kDayKey + QStringLiteral(")");
    // An insert that finds the row already there adds nothing but still succeeds, so overlapping
    // checks both get 0.
    m_connection.execute(sql, nowParameter(), [answer = std::move(answer)](const SqlConnection::Result &result) {
        answer(result.ok ? 0 : std::numeric_limits<int>::max(), QDateTime());
    });
}

void LocalDatabase::updateAdvertiseCount()
{
    // Counts on an existing row of today; without one, the update matches nothing.
    // loadLastAdDisplayCount() creates that row.
    m_connection.execute(QStringLiteral("UPDATE last_ads SET value= value + 1, display_date = datetime(:now) where datetime(display_day) = ") + kDayKey,
                         nowParameter());
}

void LocalDatabase::saveUid(const QString &uid, const QString &name, std::function<void()> callback, const QString &email)
{
    // Must run before the insert, which may itself add a row without uid.
    m_connection.execute(QStringLiteral("DELETE FROM player_uid where uid IS NULL"));
    // An empty uid is stored as NULL, so the next saveUid() finds and replaces that row.
    query(QStringLiteral("INSERT INTO player_uid (username,email, uid) VALUES (:name, :email, :uid)"),
          {{QStringLiteral("name"), textOrNull(name)}, {QStringLiteral("email"), textOrNull(email)}, {QStringLiteral("uid"), textOrNull(uid.isEmpty() ? QString() : uid)}},
          [callback = std::move(callback)](const Rows &) {
              if (callback)
                  callback();
          });
}

void LocalDatabase::updateUsername(const QString &name, const QString &uid)
{
    if (uid.isEmpty())
        return;
    // In SQL, uid=:uid is never true for NULL, so a row saved without uid is out of reach here and
    // is replaced through saveUid().
    m_connection.execute(QStringLiteral("UPDATE player_uid SET USERNAME=:name where uid=:uid"), {{QStringLiteral("name"), name}, {QStringLiteral("uid"), uid}});
}

void LocalDatabase::updateEmail(const QString &email, const QString &uid)
{
    if (uid.isEmpty())
        return;
    m_connection.execute(QStringLiteral("UPDATE player_uid SET EMAIL=:email where uid=:uid"), {{QStringLiteral("email"), email}, {QStringLiteral("uid"), uid}});
}

void LocalDatabase::updateRegisteredForCompetition(const QString &uid)
{
    m_connection.execute(QStringLiteral("UPDATE player_uid SET reg_comp=:reg_comp where uid=:uid"), {{QStringLiteral("reg_comp"), 1}, {QStringLiteral("uid"), uid}});
}

void LocalDatabase::loadRegisteredForCompetition(const QString &uid, RowsCallback callback)
{
    // An unknown uid gives the callback an empty list; a failed query does not call it.
    query(QStringLiteral("SELECT reg_comp FROM player_uid where uid=:uid"), {{QStringLiteral("uid"), uid}}, std::move(callback));
}
