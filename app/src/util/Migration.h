#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;

// Brings the working database up to date with the schema scripts shipped beside the database file.
// Every entry whose name contains ".sql" is one statement; each is applied once, by file name, and
// recorded in the table migration, in the same transaction as the script itself. The initial script (it
// creates that table) runs at every start and fails harmlessly once the table exists. A script that fails
// is not recorded and is tried again at the next start. The whole run is one transaction: a run that is
// cut short (the process killed) leaves the file as it was, and the next start runs the scripts again.
class Migration
{
public:
    Migration(SqlConnection &connection, const QString &scriptFolder, std::function<void()> complete);

    // Runs all scripts in order, then calls the completion function once.
    void loadSqlScripts();

    // The order scripts run in: by the first run of digits as a number (none counts as 0), then by the
    // first run of non-letters as text; entries that compare equal keep their order.
    static QStringList sorted(QStringList names);

private:
    void runNext();
    void execute(const QString &name);

    SqlConnection &m_connection;
    QString m_folder;
    std::function<void()> m_complete;
    QStringList m_pending;
};
