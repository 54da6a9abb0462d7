#pragma once

#include "platform/SqlConnection.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Platform;
class Migration;

// The local database: settings, the player's row, advertising counters and, for the highscore client,
// the local highscore table. Shipped as assets/db/quiz.db, copied to the storage directory on first use
// and brought up to date by the schema scripts beside it. Every statement runs on the one connection, in
// order; a failed statement is logged and its caller gets no rows and no callback.
class ModelLocator;

class LocalDatabase : public QObject
{
    Q_OBJECT
public:
    using Rows = QList<SqlConnection::Row>;
    using RowsCallback = std::function<void(const Rows &)>;
    static inline const QString DATABASE_FILENAME = QStringLiteral("assets/db/quiz.db");

    // platform must outlive the database.
    explicit LocalDatabase(Platform &platform, QObject *parent = nullptr);
    ~LocalDatabase() override;

    // Where the answers of the player and settings queries go: the game model of the app's services,
    // which may build it on the first call. Without one, the answers are dropped.
    void setModelSource(std::function<ModelLocator *()> source) { m_modelSource = std::move(source); }

    SqlConnection *dbConnection() { return &m_connection; }
    bool databaseReady() const { return m_databaseReady; }
    void setDatabaseReady(bool ready) { m_databaseReady = ready; }

    // Copies the shipped file when the storage directory has none, opens it, migrates it, hands the
    // player's row to the game model and calls ready once; then loads the settings into the model.
    // When already open, calls ready at once. A working file that is damaged (no database, cut short) is
    // set aside as quiz.db.corrupt-<ms> beside it, with its journal, and the shipped file is copied
    // again. A database that still cannot be opened leaves the model on its defaults; ready and the
    // settings callback are still called.
    void openDatabase(std::function<void()> ready);

    void loadSettings();
    void updateSettings(bool soundOn, bool musicOn, bool trackingOn);
    void updateLastHighscoreGroup(int groupId);
    using AdvertiseLoaded = std::function<void()>;
    using AdDisplayCount = std::function<void(int count, const QDateTime &lastDisplay)>;

    // Loads the advertising rotation index into the model, then calls loaded (when given) once.
    void loadAdvertise(AdvertiseLoaded loaded = {});
    void updateAdvertise(int lastAdIndex);
    // Calls answer once with today's advertising count and the time of the last display (invalid when
    // none), creating today's row when there is none yet. When the count cannot be read or its row not be
    // created, the count reported is INT_MAX: the day is full. Each call keeps its own answer, so checks
    // that overlap are each answered.
    void loadLastAdDisplayCount(AdDisplayCount answer);
    void updateAdvertiseCount();
    // Replaces any row saved without uid by a row with the given values (texts may be null).
    void saveUid(const QString &uid, const QString &name, std::function<void()> callback = {}, const QString &email = QString());
    // Sent only when a uid is given.
    void updateUsername(const QString &name, const QString &uid);
    void updateEmail(const QString &email, const QString &uid);
    void updateRegisteredForCompetition(const QString &uid);
    void loadRegisteredForCompetition(const QString &uid, RowsCallback callback);

    // Called after every settings load.
    std::function<void()> onLoadSettingsCallback;

    // Reads a local "yyyy-MM-dd hh:mm:ss" (or "yyyy-MM-dd") text as a local date and time.
    static QDateTime localDateTime(const QString &text);

private:
    Platform &m_platform;
    ModelLocator *model() const { return m_modelSource ? m_modelSource() : nullptr; }
    void query(const QString &sql, const QVariantMap &parameters, RowsCallback callback);
    // The app clock's now as the parameter :now, UTC text that SQLite's date functions read.
    QVariantMap nowParameter() const;
    void onLastAdDisplayCount(const Rows &rows, AdDisplayCount answer);
    bool copyShippedDatabase(const QString &target) const;
    // Moves a damaged working file aside and copies the shipped file in its place; false when either fails.
    bool replaceDamaged(const QString &working, const QString &error) const;
    void applySettings(const Rows &rows);
    void onDatabaseOpened();
    void startWithDefaults();

    SqlConnection m_connection;
    std::unique_ptr<Migration> m_migration;
    bool m_databaseReady = false;
    bool m_opening = false;
    std::function<void()> m_ready;
    std::function<ModelLocator *()> m_modelSource;
};
