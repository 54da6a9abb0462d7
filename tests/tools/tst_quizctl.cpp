// quizctl on real files: the sample catalogue and its encoded copy pass, a broken catalogue fails with
// its line numbers, and encoding round-trips.
#include "QuizctlRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = QuizctlRun;

const char *const SAMPLE = "app/assets/db/fragen.txt";
const char *const ENCODED = "tests/data/fragen-encoded.txt";
const char *const BROKEN = "tests/data/broken-catalogue.txt";

} // namespace

// The second argument of quizctl(), where given, is the catalogue secret for that run. Tests
// without it need the secret with which the encoded fixture was made.
class TestQuizctl : public QObject
{
    Q_OBJECT

private slots:
    void sampleCataloguePasses()
    {
        // The app folder is needed for the image check: without --app-dir the summary has no
        // missingImages, and the comparison with 0 below would hold without any image having been
        // looked for.
        const Run run = quizctl({"catalogue", "check", source(SAMPLE), "--app-dir", source("app")});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject summary = run.json();
        QVERIFY(summary.value("ok").toBool());
        // A level missing from the summary reads as 0 and fails as well; the level is given as the
        // message.
        for (const char *level : {"1", "2", "3", "4", "5"})
            QVERIFY2(summary.value("questionsPerLevel").toObject().value(level).toInt() >= 40, level);
        QCOMPARE(summary.value("skippedLines").toArray().size(), 0);
        QCOMPARE(summary.value("missingImages").toArray().size(), 0);
        QCOMPARE(summary.value("crLineEnds").toInt(), 0);
        QVERIFY(summary.value("images").toInt() > 0);
        // Between a fifth and about a third of the questions should have a hint, limits excluded:
        // of 200 questions, 41 to 65. The levels checked above make sure that the divisor is not
        // 0.
        const double hintShare = summary.value("hints").toDouble() / summary.value("questions").toDouble();
        QVERIFY2(hintShare > 0.2 && hintShare < 0.33, qPrintable(QString::number(hintShare)));
        QVERIFY(summary.value("hintsWithLink").toInt() > 0);
    }

    void encodedCopyMatchesTheSample()
    {
        const Run plain = quizctl({"catalogue", "dump", source(SAMPLE)});
        const Run encoded = quizctl({"catalogue", "dump", source(ENCODED), "--encoded"});
        QCOMPARE(encoded.exitCode, 0);
        // Two runs that both failed would print nothing and so agree; this rules that out.
        QVERIFY(!plain.out.isEmpty());
        QCOMPARE(encoded.out, plain.out); // a stale fixture shows here: re-encode it with quizctl
        QCOMPARE(quizctl({"catalogue", "check", source(ENCODED), "--encoded"}).exitCode, 0);
    }

    void wrongSecretFailsTheChecksum()
    {
        const Run run = quizctl({"catalogue", "check", source(ENCODED), "--encoded"}, "ein-anderes-Geheimnis");
        QCOMPARE(run.exitCode, 1);
        // The summary is printed even when decoding fails, with no questions in it, so the reason
        // can be read from the JSON.
        QCOMPARE(run.json().value("questions").toInt(), 0);
        QVERIFY(run.json().value("decoding").toString().contains("checksum"));
    }

    void brokenCatalogueFailsWithLineNumbers()
    {
        const Run run = quizctl({"catalogue", "check", source(BROKEN), "--app-dir", source("app")});
        // The empty level 5 is what makes this 1. Skipped lines and missing images are reported
        // but do not decide over ok.
        QCOMPARE(run.exitCode, 1);
        const QJsonObject summary = run.json();
        QList<int> lines;
        for (const QJsonValue &skipped : summary.value("skippedLines").toArray())
            lines.append(skipped.toObject().value("line").toInt());
        QCOMPARE(lines, (QList<int>{3, 5, 6}));
        QCOMPARE(summary.value("emptyLevels").toArray(), QJsonArray{5});
        QCOMPARE(summary.value("missingImages").toArray(), QJsonArray{"assets/img/qimg/fehlt.png"});
    }

    void dumpGivesEveryQuestionInFileOrder()
    {
        const Run run = quizctl({"catalogue", "dump", source(BROKEN)});
        // dump looks at the decoding alone, so a catalogue that fails the check can still be
        // listed with exit code 0.
        QCOMPARE(run.exitCode, 0);
        // The output ends with a newline, which without trimmed() would count as a fifth, empty
        // line.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        const QJsonObject first = QJsonDocument::fromJson(lines.first()).object();
        QCOMPARE(first.value("level").toDouble(), 1.0);
        QCOMPARE(first.value("answers").toArray().first().toString(), QStringLiteral("Ja"));
        QVERIFY(first.value("hint").isNull());
        QVERIFY(first.value("qImg").isNull());
        QCOMPARE(QJsonDocument::fromJson(lines.last()).object().value("qImg").toString(),
                 QStringLiteral("assets/img/qimg/fehlt.png"));
    }

    void encodeAndDecodeRoundTrip()
    {
        QTemporaryDir dir;
        const QString encoded = dir.filePath("encoded.txt");
        const QString decoded = dir.filePath("decoded.txt");
        QCOMPARE(quizctl({"catalogue", "encode", source(BROKEN), encoded}, "geheim").exitCode, 0);
        QCOMPARE(quizctl({"catalogue", "decode", encoded, decoded}, "geheim").exitCode, 0);
        QFile original(source(BROKEN)), result(decoded);
        QVERIFY(original.open(QIODevice::ReadOnly) && result.open(QIODevice::ReadOnly));
        // Compared byte by byte: encoding works on the whole text and not on the questions read
        // from it, so the unusable lines have to come back too.
        QCOMPARE(result.readAll(), original.readAll());
        const Run wrong = quizctl({"catalogue", "decode", encoded, decoded}, "anders");
        // A wrong secret is a failed checksum and gives 1, unlike the bad input below, which gives
        // 2. decode stops before it writes, so the file from the first run stays.
        QCOMPARE(wrong.exitCode, 1);
        QCOMPARE(wrong.err.count('\n'), 1);
    }

    void badInputGivesOneLineErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no subcommand") << QStringList{"catalogue"};
        QTest::newRow("unknown subcommand") << QStringList{"catalogue", "frob", "x"};
        QTest::newRow("unknown option") << QStringList{"catalogue", "check", "x", "--fast"};
        QTest::newRow("missing file") << QStringList{"catalogue", "check", "/nonexistent/fragen.txt"};
        QTest::newRow("encode without OUT") << QStringList{"catalogue", "encode", "x"};
    }

    void badInputGivesOneLineErrors()
    {
        QFETCH(QStringList, args);
        const Run run = quizctl(args);
        QCOMPARE(run.exitCode, 2);
        // Counting newlines makes sure that the error is one full line, with no usage text after
        // it.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.startsWith("quizctl: "));
    }
};

QTEST_GUILESS_MAIN(TestQuizctl)
#include "tst_quizctl.moc"
