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
    };
    using Callback = std::function<void(const Result &)>;
    // Expected failures (a schema script that has already been applied) are not logged.
    enum class OnFailure { Log, Quiet };

    explicit SqlConnection(QObject *parent = nullptr);
    // Runs what was issued, then closes the database.
    ~SqlConnection() override;

    // Opens (creating if needed) the database file. The result says whether the file is usable.
    void open(const QString &path, Callback done = {});
    bool isOpen() const { return m_open; }
    // Named parameters are given without or with their leading ":".
    void execute(const QString &sql, const QVariantMap &parameters = {}, Callback done = {}, OnFailure onFailure = OnFailure::Log);

    // Blocks until every statement issued so far has run and its callback has been called.
    void waitForIdle();

private:
    class Worker;
    void deliver(const Result &result, const Callback &done, const QString &what, OnFailure onFailure = OnFailure::Log);

    QThread *m_thread;
    Worker *m_worker;
    bool m_open = false;
    int m_issued = 0;
};
