/*
 * Runs SQLite work on a worker thread and brings the outcomes back to the thread of the connection
 * object. A public call counts itself in m_issued and queues a lambda to the worker; that lambda
 * runs the matching Worker method and queues the Result back, where deliver() logs it and calls
 * the callback. Both hops are queued, and that is what keeps statements and results in order. Only
 * the worker touches the database, which it finds again by connection name, so a statement issued
 * right after open() needs no wait for the open to be reported.
 */
#include "SqlConnection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

namespace {
// SQLite's result codes for a damaged file and for a file that is no database.
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_NOTADB_CODE = 26;
} // namespace

// Lives on the worker thread and owns the QSqlDatabase, which may only be used there.
class SqlConnection::Worker : public QObject
{
public:
    Worker()
        : m_name(QStringLiteral("quiz-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
    }
    // Runs on the worker thread, since the deletion is tied to the thread's finished signal, so
    // the database is closed where it was opened.
    ~Worker() override { close(); }

    void close()
    {
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            // The handle lives in its own block because removeDatabase() expects no QSqlDatabase
            // for the name to be in use any more. The false keeps the lookup from opening a closed
            // connection.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    Result open(const QString &path)
    {
        // Clears the earlier connection first, because the same name is registered again below. An
        // early return for an empty file thus leaves no connection, and later statements report
        // "database not open".
        close();
        Result result;
        const QFileInfo file(path);
        if (file.exists() && file.isFile() && file.size() == 0) {
            result.error = QStringLiteral("the file is empty");
            result.damaged = true;
            return result;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            result.error = db.lastError().text();
            return result;
        }
        // Opening is lazy in SQLite: read every page once, so that a file that is no database, or one
        // cut short, fails here rather than at some later statement.
        QSqlQuery probe(db);
        // The check yields the single row "ok" or a first problem. If the statement itself fails,
        // fail() decides from the error code whether the file counts as damaged, so another kind
        // of error leaves damaged false.
        if (!probe.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
            fail(result, probe.lastError());
        } else if (!probe.next() || probe.value(0).toString() != QLatin1String("ok")) {
            result.error = probe.value(0).toString();
            result.damaged = true;
        } else {
            result.ok = true;
        }
        if (!result.ok) {
            // The query lets go of its statement before the database under it is closed. The name
            // stays registered until the next open() or the destructor, but execute() sees a
            // connection that is not open.
            probe.finish();
            db.close();
        }
        return result;
    }

    // failed receives the statement that failed.
    Result transaction(const QList<Statement> &statements, QString &failed)
    {
        // A savepoint outside a transaction starts one, and its release commits; inside one it
        // nests. Units may nest under the same name, because SQLite takes the most recent
        // savepoint that matches.
        const QString savepoint = QStringLiteral("unit");
        failed = QStringLiteral("SAVEPOINT ") + savepoint;
        Result result = execute(failed, {});
        if (!result.ok)
            return result;
        for (const Statement &statement : statements) {
            failed = statement.sql;
            result = execute(statement.sql, statement.parameters);
            if (!result.ok)
                break;
        }
        if (result.ok) {
            failed = QStringLiteral("RELEASE ") + savepoint;
            const Result release = execute(failed, {});
            // Returns the last statement's result, not the release's, so its rows and lastInsertId
            // reach the caller. For an empty list that is the result of the SAVEPOINT.
            if (release.ok)
                return result;
            // The release can fail too, for instance when a commit finds a deferred constraint
            // broken; the unit is then undone like any other failure.
            result = release;
        }
        // Either fails harmlessly when SQLite has already rolled the transaction back itself.
        execute(QStringLiteral("ROLLBACK TO ") + savepoint, {});
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so without this
        // release the transaction would stay open. Both results are dropped to keep the first
        // failure in result and failed.
        execute(QStringLiteral("RELEASE ") + savepoint, {});
        return result;
    }

    Result execute(const QString &sql, const QVariantMap &parameters)
    {
        Result result;
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.isOpen()) {
            result.error = QStringLiteral("database not open");
            return result;
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            fail(result, query.lastError());
            return result;
        }
        // Keys "id" and ":id" both bind to the placeholder ":id".
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            query.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
        if (!query.exec()) {
            fail(result, query.lastError());
            return result;
        }
        result.ok = true;
        result.rowsAffected = query.numRowsAffected();
        result.lastInsertId = query.lastInsertId();
        // Rows are copied into plain maps here, so nothing tied to the worker's query crosses to
        // the other thread. Columns are keyed by name: if two are both called id, the later value
        // replaces the earlier one.
        while (query.next()) {
            const QSqlRecord record = query.record();
            Row row;
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), record.value(i));
            result.rows.append(row);
        }
        return result;
    }

private:
    static void fail(Result &result, const QSqlError &error)
    {
        static const QString corrupt = QString::number(SQLITE_CORRUPT_CODE);
        static const QString notADatabase = QString::number(SQLITE_NOTADB_CODE);
        result.error = error.text();
        // The driver gives its native code as text, hence the comparison with "11" and "26" as
        // strings.
        result.damaged = error.nativeErrorCode() == corrupt || error.nativeErrorCode() == notADatabase;
    }

    QString m_name;
};

SqlConnection::SqlConnection(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new Worker)
{
    // The worker is built without a parent, since an object with a parent can't be moved to
    // another thread.
    m_thread->setObjectName(QStringLiteral("sql"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // The app's shared objects outlive the event loop; what was issued before quitting must still be written.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SqlConnection::drain);
}

SqlConnection::~SqlConnection()
{
    // Draining comes before quit(), which would end the worker's loop with statements still
    // queued. The wait lets the worker close the database and be deleted before the thread object
    // goes, and it keeps this valid for the queued lambdas that capture it.
    drain();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void SqlConnection::open(const QString &path, Callback done, OnFailure onFailure)
{
    ++m_issued;
    // isOpen() is false from here until the result is delivered, even if another file was open
    // before.
    m_open = false;
    QMetaObject::invokeMethod(m_worker, [this, path, onFailure, done = std::move(done)] {
        const Result result = m_worker->open(path);
        QMetaObject::invokeMethod(this, [this, result, done, path, onFailure] {
            // Set before the callback runs, so that isOpen() already gives the new state there.
            m_open = result.ok;
            deliver(result, done, QStringLiteral("open ") + path, onFailure);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void SqlConnection::execute(const QString &sql, const QVariantMap &parameters, Callback done, OnFailure onFailure)
{
    ++m_issued;
    QMetaObject::invokeMethod(m_worker, [this, sql, parameters, onFailure, done = std::move(done)] {
        const Result result = m_worker->execute(sql, parameters);
        QMetaObject::invokeMethod(this, [this, result, done, sql, onFailure] { deliver(result, done, sql, onFailure); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void SqlConnection::transaction(const QList<Statement> &statements, Callback done, OnFailure onFailure)
{
    ++m_issued;
    QMetaObject::invokeMethod(m_worker, [this, statements, onFailure, done = std::move(done)] {
        QString failed;
        const Result result = m_worker->transaction(statements, failed);
        QMetaObject::invokeMethod(this, [this, result, done, failed, onFailure] { deliver(result, done, failed, onFailure); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void SqlConnection::deliver(const Result &result, const Callback &done, const QString &what, OnFailure onFailure)
{
    // simplified() folds a statement of several lines into one and the cut at 120 characters keeps
    // the log line short. The callback runs whether or not the failure is logged.
    if (!result.ok && onFailure == OnFailure::Log)
        qWarning().noquote() << "database:" << what.simplified().left(120) << "failed:" << result.error;
    if (done)
        done(result);
}

void SqlConnection::drain()
{
    // The marker runs after everything queued earlier, and acquire() holds this frame, and with it
    // the semaphore, until then. Calling this on the worker thread would block forever, as the
    // marker could never run.
    QSemaphore done;
    QMetaObject::invokeMethod(m_worker, [&done] { done.release(); }, Qt::QueuedConnection);
    done.acquire();
}

void SqlConnection::waitForIdle()
{
    // Results are posted in order; once the marker has run on the worker, every earlier result is queued
    // here. Delivering them may issue more statements, so repeat until nothing new was issued.
    for (;;) {
        drain();
        const int before = m_issued;
        // Delivers only this object's posted events. If a callback issues one statement here,
        // m_issued goes from 3 to 4 and the loop runs again; the next pass finds 4 unchanged and
        // returns.
        QCoreApplication::sendPostedEvents(this);
        if (m_issued == before)
            return;
    }
}
