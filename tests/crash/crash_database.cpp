// The first start's database open under kill -9: copy of the shipped file, open, schema scripts, player
// row and settings. The next start must find every shipped script recorded once, one settings row, one
// advertising row and a readable file.
//
//   crash_database prepare DIR   an empty storage folder
//   crash_database run DIR       the first start's open; exits 0 once the settings are loaded
//   crash_database check DIR     a second start's open, then the checks; exits 0 when all hold

#include "AppServices.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

QList<SqlConnection::Row> rows(SqlConnection *connection, const QString &sql, const QVariantMap &parameters = {})
{
    QList<SqlConnection::Row> result;
    bool ok = false;
    connection->execute(sql, parameters, [&](const SqlConnection::Result &r) {
        ok = r.ok;
        result = r.rows;
    });
    connection->waitForIdle();
    if (!ok)
        out << "failed: " << sql << "\n";
    return result;
}

int count(SqlConnection *connection, const QString &sql, const QVariantMap &parameters = {})
{
    const auto result = rows(connection, sql, parameters);
    return result.isEmpty() ? -1 : result.first().value(QStringLiteral("n")).toInt();
}

// Opens the database the way the first home screen does; true once the settings load has ended.
bool openDatabase(PropertyFileLoader &loader)
{
    LocalDatabase *database = loader.database();
    bool settingsLoaded = false;
    database->onLoadSettingsCallback = [&] { settingsLoaded = true; };
    database->openDatabase({});
    database->dbConnection()->waitForIdle();
    return settingsLoaded;
}

int check(PropertyFileLoader &loader)
{
    if (!openDatabase(loader)) {
        out << "the second start did not load its settings\n";
        return 1;
    }
    SqlConnection *connection = loader.dbConnection();
    int failures = 0;
    const QStringList integrity = [&] {
        QStringList lines;
        for (const auto &row : rows(connection, QStringLiteral("PRAGMA integrity_check")))
            lines << row.first().toString();
        return lines;
    }();
    if (integrity != QStringList{QStringLiteral("ok")}) {
        out << "integrity check: " << integrity.join(QStringLiteral("; ")) << "\n";
        ++failures;
    }
    const QDir scripts(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR "/assets/db"));
    for (const QString &script : scripts.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        const int recorded = count(connection, QStringLiteral("SELECT count(*) AS n FROM migration WHERE script=:script"),
                                   {{QStringLiteral("script"), script}});
        if (recorded != 1) {
            out << script << " recorded " << recorded << " times\n";
            ++failures;
        }
    }
    for (const QString &table : {QStringLiteral("settings"), QStringLiteral("advertise")}) {
        const int n = count(connection, QStringLiteral("SELECT count(*) AS n FROM ") + table);
        if (n != 1) {
            out << table << " holds " << n << " rows\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Platform platform;
    if (argc != 3) {
        out << "usage: crash_database prepare|run|check DIR\n";
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString storage = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("storage"));
    if (command == QLatin1String("prepare"))
        return QDir().mkpath(storage) ? 0 : 1;
    platform.dirs().setApplicationDir(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR));
    platform.dirs().setStorageDir(storage);
    AppServices services(platform);
    if (command == QLatin1String("run"))
        return openDatabase(services.loader()) ? 0 : 1;
    if (command == QLatin1String("check"))
        return check(services.loader());
    out << "unknown command " << command << "\n";
    return 2;
}
