/*
 * Runs the database migration against real SQLite files and checks which scripts are recorded, in
 * what order and after which failures. Creating a MigrationRun stands for one start of the app: it
 * opens the working database in the quiz's storage directory and runs the scripts to the end. The
 * working file survives between runs on the same TestQuiz, so a test can start repeatedly and add
 * scripts in between. Results are read back from the migration table.
 */
#include "TestQuiz.h"

#include "platform/SqlConnection.h"
#include "util/Migration.h"

#include <QDir>
#include <QTest>

namespace {

// Runs the migration of the scripts in the quiz's assets/db/ on the database file db.sqlite.
class MigrationRun
{
public:
    // The shipped database is copied only if no working file exists, so later runs continue with
    // what earlier ones recorded.
    explicit MigrationRun(const TestQuiz &quiz)
    {
        const QString working = quiz.storageDir() + "/quiz.db";
        if (!QFile::exists(working))
            QFile::copy(quiz.appDir() + "/assets/db/quiz.db", working);
        // QFile::copy() takes over the source's permissions, and a read-only original would give a
        // database that cannot be migrated.
        QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
        connection.open(working);
        Migration migration(connection, quiz.appDir() + "/assets/db", [this] { ++completions; });
        migration.loadSqlScripts();
        // Waits for the queued statements while the local Migration and its callback are still
        // alive.
        connection.waitForIdle();
    }
    // Returns the script names in the order they were recorded. The wait is required before
    // returning, as the callback writes into the local list.
    QStringList recorded()
    {
        QStringList scripts;
        connection.execute("SELECT script FROM migration ORDER BY id", {}, [&](const SqlConnection::Result &result) {
            for (const auto &row : result.rows)
                scripts << row.value("script").toString();
        });
        connection.waitForIdle();
        return scripts;
    }
    SqlConnection connection;
    int completions = 0;
};

// Listed in numeric order; sorted as plain text, the script with 10 would come first.
const QStringList kShipped{"1_migration_initial.sql", "2_create_table_settings.sql", "3_insert_into_settings.sql",
                           "4_add_column_reg_comp.sql", "5_add_column_last_highscore_group.sql", "6_add_column_tracking.sql",
                           "7_create_table_advertise.sql", "8_insert_into_advertise.sql", "9_create_table_last_ad_display.sql",
                           "10_create_table_unsent_score.sql"};

} // namespace

class TestMigration : public QObject
{
    Q_OBJECT
private slots:
    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("10 after 9") << QStringList{"10_b.sql", "9_a.sql", "1_migration_initial.sql"}
                                    << QStringList{"1_migration_initial.sql", "9_a.sql", "10_b.sql"};
        QTest::newRow("no digits count as 0") << QStringList{"2_x.sql", "extra.sql", "quiz.db"}
                                              << QStringList{"extra.sql", "quiz.db", "2_x.sql"};
        // The runs are "3_", "3-" and "3_". A hyphen sorts before an underscore, so 3-a.sql leads;
        // the other two tie and keep their given order, b before a.
        QTest::newRow("equal numbers: first non-letter run") << QStringList{"3_b.sql", "3-a.sql", "3_a.sql"}
                                                             << QStringList{"3-a.sql", "3_b.sql", "3_a.sql"};
        QTest::newRow("leading zeros are the same number") << QStringList{"010_x.sql", "9_y.sql", "10_z.sql"}
                                                           << QStringList{"9_y.sql", "010_x.sql", "10_z.sql"};
        // The number does not fit a 64-bit integer, so a conversion that fails and yields 0 would
        // wrongly put it first.
        QTest::newRow("huge number sorts last") << QStringList{"99999999999999999999999_x.sql", "5_y.sql"}
                                                << QStringList{"5_y.sql", "99999999999999999999999_x.sql"};
    }
    void sortOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, order);
        QCOMPARE(Migration::sorted(names), order);
    }

    void appliesEachScriptOnceAndNewOnesLater()
    {
        TestQuiz quiz;
        quiz.installShippedDatabase();
        {
            MigrationRun first(quiz);
            // The callback comes once for the whole run, not once for each of the ten scripts.
            QCOMPARE(first.completions, 1);
            QCOMPARE(first.recorded(), kShipped);
        }
        {
            MigrationRun second(quiz);
            QCOMPARE(second.recorded(), kShipped);
        }
        // Shares number 10 with a shipped script that is already recorded; it must still count as
        // new, so scripts are told apart by name.
        quiz.writeFile("assets/db/10_add_column_sound_volume.sql", "alter table settings add volume INTEGER default 5;");
        {
            MigrationRun third(quiz);
            QCOMPARE(third.recorded(), kShipped + QStringList{"10_add_column_sound_volume.sql"});
        }
        MigrationRun fourth(quiz);
        QCOMPARE(fourth.recorded().size(), 11);
    }

    void aFailingScriptIsNotRecordedAndTriedAtEveryStart()
    {
        TestQuiz quiz;
        quiz.installShippedDatabase();
        // Fails because the shipped script 6 has already added the tracking column.
        quiz.writeFile("assets/db/10_duplicate_column.sql", "alter table settings add tracking INTEGER default -1;");
        quiz.writeFile("assets/db/11_broken.sql", "this is no sql");
        // A lone E4 byte is Latin-1 and not valid UTF-8, so the script is skipped before it
        // reaches the database.
        quiz.writeFile("assets/db/12_latin1.sql", "insert into settings (sound) values ('\xE4');");
        quiz.writeFile("assets/db/13_after_them.sql", "alter table settings add volume INTEGER default 5;");
        for (int start = 0; start < 2; ++start) {
            // Qt Test fails if an announced message does not appear, so these lines also prove
            // that each bad script is tried again on the second start.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: alter table settings add tracking .* failed: duplicate column"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: this is no sql failed"));
            QTest::ignoreMessage(QtWarningMsg, "migration: 12_latin1.sql is not valid UTF-8; skipped");
            MigrationRun run(quiz);
            QCOMPARE(run.recorded(), kShipped + QStringList{"13_after_them.sql"});
        }
    }

    void aScriptTakesEffectOnlyWithItsRecord()
    {
        TestQuiz quiz;
        quiz.installShippedDatabase();
        const auto onWorkingCopy = [&](const QString &sql) {
            SqlConnection connection;
            connection.open(quiz.storageDir() + "/quiz.db");
            connection.execute(sql);
        };
        { MigrationRun first(quiz); }
        // The trigger lets the script's own statement through but refuses its record. It is placed
        // after the first run, when the shipped scripts are already in.
        onWorkingCopy("CREATE TRIGGER refuse BEFORE INSERT ON migration WHEN NEW.script = '10_add_column_sound_volume.sql' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        quiz.writeFile("assets/db/10_add_column_sound_volume.sql", "alter table settings add volume INTEGER default 5;");
        {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: insert into migration \\(script\\) .* failed: refused"));
            MigrationRun refused(quiz);
            QCOMPARE(refused.recorded(), kShipped);
        }
        onWorkingCopy("DROP TRIGGER refuse");
        MigrationRun next(quiz);
        // This also proves the rollback: had the volume column stayed after the refused run,
        // adding it again would fail as a duplicate and the script would not be recorded.
        QCOMPARE(next.recorded(), kShipped + QStringList{"10_add_column_sound_volume.sql"});
    }

    void aThousandScriptsRunInOrder()
    {
        TestQuiz quiz;
        quiz.installShippedDatabase();
        // Numbers 10 to 1009 make 1000 scripts, 1010 with the shipped ones. As plain text, 1009
        // would not come last.
        for (int i = 10; i < 1010; ++i)
            quiz.writeFile(QString("assets/db/%1_step.sql").arg(i), QString("insert into settings (sound) values (%1);").arg(i).toUtf8());
        MigrationRun run(quiz);
        const QStringList recorded = run.recorded();
        QCOMPARE(recorded.size(), 1010);
        QCOMPARE(recorded.last(), "1009_step.sql");
        QStringList sounds;
        // The row with the highest id was inserted last, so its value shows the order of execution
        // and not just that of the records.
        run.connection.execute("SELECT sound FROM settings ORDER BY id DESC LIMIT 1", {}, [&](const SqlConnection::Result &result) {
            sounds << result.rows.value(0).value("sound").toString();
        });
        run.connection.waitForIdle();
        QCOMPARE(sounds, QStringList{"1009"});
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
