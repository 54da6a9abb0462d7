#include "SqlConnection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

// Lives on the worker thread and owns the QSqlDatabase, which may only be used there.
class SqlConnection::Worker : public QObject
{
public:
    Worker()
        : m_name(QStringLiteral("quiz-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
    }
    ~Worker() override
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    Result open(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        Result result;
        if (!db.open()) {
            result.error = db.lastError().text();
            return result;
        }
        // Opening is lazy in SQLite: read the schema once so that a file that is no database fails here.
        QSqlQuery probe(db);
        result.ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
        if (!result.ok) {
            result.error = probe.lastError().text();
            probe.finish();
            db.close();
        }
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
            result.error = query.lastError().text();
            return result;
        }
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            query.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
        if (!query.exec()) {
            result.error = query.lastError().text();
            return result;
        }
        result.ok = true;
        result.rowsAffected = query.numRowsAffected();
        result.lastInsertId = query.lastInsertId();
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
    QString m_name;
};

SqlConnection::SqlConnection(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new Worker)
{
    m_thread->setObjectName(QStringLiteral("sql"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

SqlConnection::~SqlConnection()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void SqlConnection::open(const QString &path, Callback done)
{
    ++m_issued;
    QMetaObject::invokeMethod(m_worker, [this, path, done = std::move(done)] {
        const Result result = m_worker->open(path);
        QMetaObject::invokeMethod(this, [this, result, done, path] {
            m_open = result.ok;
            deliver(result, done, QStringLiteral("open ") + path);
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

void SqlConnection::deliver(const Result &result, const Callback &done, const QString &what, OnFailure onFailure)
{
    if (!result.ok && onFailure == OnFailure::Log)
        qWarning().noquote() << "database:" << what.simplified().left(120) << "failed:" << result.error;
    if (done)
        done(result);
}

void SqlConnection::waitForIdle()
{
    // Results are posted in order; once the marker has run on the worker, every earlier result is queued
    // here. Delivering them may issue more statements, so repeat until nothing new was issued.
    for (;;) {
        QSemaphore done;
        QMetaObject::invokeMethod(m_worker, [&done] { done.release(); }, Qt::QueuedConnection);
        done.acquire();
        const int before = m_issued;
        QCoreApplication::sendPostedEvents(this);
        if (m_issued == before)
            return;
    }
}
