#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QThread;

// The app's one SQLite connection. Statements run on a worker thread, one after another in the order
// issued; their results arrive on the UI thread in the same order. A failed statement is logged in one
// line and reported to its callback with ok false and no rows.
// Every statement issued is run, also when the connection is destroyed or the application quits with
// statements still queued; only the results of those are no longer delivered.
class SqlConnection : public QObject
{
    Q_OBJECT
public:
    using Row = QVariantMap;
    struct Result {
        bool ok = false;
        QList<Row> rows;       // for a query: its rows keyed by column name, in order
        QString error;
        QVariant lastInsertId;
        int rowsAffected = -1;
        // The file is no database or a damaged one (SQLite's NOTADB or CORRUPT, or an empty file).
        bool damaged = false;
    };
    using Callback = std::function<void(const Result &)>;
    // Expected failures (a schema script that has already been applied) are not logged.
    enum class OnFailure { Log, Quiet };

    struct Statement {
        QString sql;
        QVariantMap parameters;
    };

    explicit SqlConnection(QObject *parent = nullptr);
    // Runs what was issued, then closes the database.
    ~SqlConnection() override;

    // Opens (creating if needed) the database file, closing any file opened before. The result says
    // whether the file is usable; a file that is there but is no database, or a damaged one, fails
    // with damaged set. An existing empty file counts as damaged: SQLite would take it for a new database.
    void open(const QString &path, Callback done = {}, OnFailure onFailure = OnFailure::Log);
    bool isOpen() const { return m_open; }
    // Named parameters are given without or with their leading ":".
    void execute(const QString &sql, const QVariantMap &parameters = {}, Callback done = {}, OnFailure onFailure = OnFailure::Log);
    // Runs the statements as one unit: all of them take effect or none. Inside a transaction that is
    // already open the unit is a savepoint of it. The result is the last statement's, or the first
    // failure's (then nothing of the unit is kept).
    void transaction(const QList<Statement> &statements, Callback done = {}, OnFailure onFailure = OnFailure::Log);

    // Blocks until every statement issued so far has run and its callback has been called.
    void waitForIdle();

private:
    // Blocks until the worker has run every statement issued so far; delivers no result.
    void drain();
    class Worker;
    void deliver(const Result &result, const Callback &done, const QString &what, OnFailure onFailure = OnFailure::Log);

    QThread *m_thread;
    Worker *m_worker;
    bool m_open = false;
    int m_issued = 0;
};
