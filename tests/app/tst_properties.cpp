/*
 * Checks how property text becomes entries, how the loader turns those entries into text, numbers,
 * booleans and whole numbers, and which copy of the file it reads. The parser tests pass bytes
 * straight to the parse function; the others write a file through a test quiz and read it back
 * through a loader. The quiz's own loader has read the file by the time it is handed out, so a
 * test writes first and calls init() again after a later change. Expected warnings are registered
 * before the call that prints them, since a registered message that never comes fails the test.
 */
#include "TestQuiz.h"

#include "util/PropertiesFormat.h"
#include "util/PropertyFileLoader.h"
#include "views/AboutView.h"

#include <QTest>

#include <cmath>

// Each test that needs a loader builds its own TestQuiz, so no file or loader state passes from
// one test or data row to the next.
class TestProperties : public QObject
{
    Q_OBJECT
private slots:
    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // null: absent

        QTest::newRow("plain") << QByteArray("a=1\nb=2\n") << "b" << "2";
        QTest::newRow("value keeps further '='") << QByteArray("url=http://h/x?a=b&c=d") << "url" << "http://h/x?a=b&c=d";
        QTest::newRow("blanks around key dropped, value kept") << QByteArray("  key  = v \n") << "key" << " v ";
        // A null QString expects the key to be missing, while "" in a later row expects it to be
        // present with no text.
        QTest::newRow("keys keep case") << QByteArray("Key=1\n") << "key" << QString();
        QTest::newRow("CR LF") << QByteArray("a=1\r\nb=2\r\n") << "a" << "1";
        // The literal is split because a hex escape takes every hex digit that follows: joined,
        // the "a" of "a=1" would become part of the last escape.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "a=1") << "a" << "1";
        QTest::newRow("comment") << QByteArray("#a=1\n! b=2\n") << "a" << QString();
        QTest::newRow("line without '='") << QByteArray("just text\na=1") << "just text" << QString();
        QTest::newRow("empty key") << QByteArray("=orphan\n") << "" << QString();
        QTest::newRow("empty value") << QByteArray("a=\n") << "a" << "";
        QTest::newRow("later entry wins") << QByteArray("a=1\na=2\n") << "a" << "2";
        QTest::newRow("UTF-8 text") << QByteArray("titel1=Größer als 5 €\n") << "titel1" << QString::fromUtf8("Größer als 5 €");
        QTest::newRow("invalid UTF-8 replaced") << QByteArray("a=x\xFFy\n") << "a" << QString::fromUtf8("x\xEF\xBF\xBDy");
        QTest::newRow("backslash is literal") << QByteArray("p=C:\\dir\\\n") << "p" << "C:\\dir\\";
    }
    void parsesLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto result = PropertiesFormat::parse(file);
        // Presence is checked apart from the value because QString compares null and empty as
        // equal, so the value alone could not tell "a=" from a missing key.
        QCOMPARE(result.entries.contains(key), !value.isNull());
        if (!value.isNull())
            QCOMPARE(result.entries.value(key), value);
    }

    void reportsEachKindOfProblemOnce()
    {
        const auto result = PropertiesFormat::parse("a\nb\n=x\nok=1\n\xFF=2\n");
        QCOMPARE(result.problems, (QStringList{"not valid UTF-8; invalid bytes replaced",
                                               "2 lines without '=' skipped (first: line 1)",
                                               "1 lines with an empty key skipped (first: line 3)"}));
    }

    void readsTypedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");    // null: absent
        QTest::addColumn<double>("number");   // NaN compares as NaN
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<int>("whole");   // as a whole number, -1 its fallback

        const double nan = std::nan("");
        QTest::newRow("absent") << "k" << QString() << nan << false << -1;
        // An empty key name reads as 0 even as a whole number, so the fallback of -1 is not used;
        // a missing key gives NaN and the fallback.
        QTest::newRow("empty key name") << "" << QString() << 0.0 << false << 0;
        QTest::newRow("hex") << "k" << "0x10" << 16.0 << false << 16;
        QTest::newRow("colour") << "k" << "0xF2B705" << double(0xF2B705) << false << 15906565;
        // A fraction is not rounded or cut to 12: the whole number reading returns the fallback.
        QTest::newRow("fraction") << "k" << "12.5" << 12.5 << false << -1;
        QTest::newRow("negative") << "k" << "-3" << -3.0 << false << -3;
        QTest::newRow("exponent") << "k" << "1e3" << 1000.0 << false << 1000;
        QTest::newRow("blanks") << "k" << " 7 " << 7.0 << false << 7;
        QTest::newRow("empty value") << "k" << "" << 0.0 << false << 0;
        QTest::newRow("word") << "k" << "zehn" << nan << false << -1;
        QTest::newRow("bare 0x") << "k" << "0x" << nan << false << -1;
        QTest::newRow("inf") << "k" << "inf" << nan << false << -1;
        QTest::newRow("true") << "k" << "true" << nan << true << -1;
        QTest::newRow("True") << "k" << "True" << nan << false << -1;
        // The value is a valid double but fits no int, so only the whole number reading falls
        // back.
        QTest::newRow("beyond a whole number's range") << "k" << "1e300" << 1e300 << false << -1;
        QTest::newRow("true with trailing space") << "k" << "true " << nan << false << -1;
    }
    void readsTypedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, boolean);
        TestQuiz quiz;
        // For a null text the file gets another key, so it exists but lacks "k"; an empty text
        // writes "k=", which is present and empty.
        quiz.writeProperties(text.isNull() ? QByteArray("other=1\n") : "k=" + text.toUtf8() + "\n");
        PropertyFileLoader *loader = &quiz.loader();
        QCOMPARE(loader->getValue(key).isNull(), text.isNull() || key.isEmpty());
        if (!text.isNull() && !key.isEmpty())
            QCOMPARE(loader->getValue(key), text);
        const double read = loader->getNumericValue(key);
        if (std::isnan(number))
            QVERIFY2(std::isnan(read), qPrintable(QString::number(read)));
        else
            QCOMPARE(read, number);
        QCOMPARE(loader->getBooleanValue(key), boolean);
        QTEST(loader->getWholeNumber(key, -1), "whole");
    }

    // The about screen's content date reads the timestamp with the number conversion of every reading.
    void theContentDateReadsTheTimestampAsANumber_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("date");
        // The timestamp counts milliseconds: 1796083200000 / 86400000 is 20788 days after
        // 01.01.1970, which is 01.12.2026.
        QTest::newRow("decimal") << QByteArray("timestamp=1796083200000") << "01.12.2026";
        QTest::newRow("hexadecimal") << QByteArray("timestamp=0x1A22EE6B000") << "01.12.2026";
        QTest::newRow("blanks around") << QByteArray("timestamp= 1796083200000 ") << "01.12.2026";
        QTest::newRow("empty is 0") << QByteArray("timestamp=") << "01.01.1970";
        QTest::newRow("word") << QByteArray("timestamp=gestern") << "";
        QTest::newRow("absent") << QByteArray("appName=Test") << "";
        QTest::newRow("beyond every date") << QByteArray("timestamp=1e300") << "";
    }
    void theContentDateReadsTheTimestampAsANumber()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, date);
        // The sample instants are midnight UTC, which is still the day before in zones west of it.
        // A fixed zone keeps the expected dates the same on every machine; it stays set for the
        // rest of the process.
        qputenv("TZ", "UTC");
        TestQuiz quiz;
        quiz.writeProperties(line + "\n");
        QCOMPARE(AboutView(quiz.viewContext()).questionsDateString(), date);
    }

    void dynamicValuesOnATabletReadOnlyTheTabletKey()
    {
        TestQuiz quiz;
        quiz.writeProperties("titel1=Phone\ntitel2=Beide\ntitel2Tablet=Tablet\n");
        PropertyFileLoader *loader = &quiz.loader();
        QCOMPARE(loader->getDynValue("titel1"), "Phone");
        loader->setTablet(true);
        // There is no titel1Tablet, and the phone text does not stand in for it. The switch works
        // on the next read, without another init().
        QVERIFY(loader->getDynValue("titel1").isNull());
        QCOMPARE(loader->getDynValue("titel2"), "Tablet");
    }

    void aStorageCopyIsReadEvenWhenTheApplicationCopyDiffersAndStaysChosen()
    {
        TestQuiz quiz;
        // The application copy has the higher timestamp, 2 against 1, so the storage copy chosen
        // below does not win by being newer.
        quiz.writeProperties("timestamp=2\nsource=app\n");
        PropertyFileLoader *loader = &quiz.loader();
        QCOMPARE(loader->getValue("source"), "app");
        QVERIFY(!loader->useStorageDir());

        quiz.writeProperties("timestamp=1\nsource=storage\n", true);
        loader->init();
        QVERIFY(loader->useStorageDir());
        QCOMPARE(loader->getValue("source"), "storage");

        // With its file gone the storage copy stays chosen: the next init() warns about the
        // storage path and leaves the value null instead of going back to "app".
        QVERIFY(QFile::remove(quiz.storageDir() + "/assets/properties.props"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^properties: cannot read .*/storage/assets/properties.props"));
        loader->init();
        QVERIFY(loader->useStorageDir());
        QVERIFY(loader->getValue("source").isNull());
    }

    void keysTheAppDoesNotReadAreNamedInOneLine()
    {
        TestQuiz quiz;
        quiz.writeProperties("quizId=q\ntitl1=Quiz\nadvertiseLink[7]=x\nlevel16=Zu hoch\niconGear240Tablet=a.png\n");
        // The pattern is anchored at the end, so quizId, advertiseLink[7] and iconGear240Tablet
        // must not be listed. The names come sorted, not in file order.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^properties: .*/assets/properties.props - keys the app does not read: level16, titl1$"));
        quiz.loader().init();
        QCOMPARE(quiz.loader().getValue("titl1"), "Quiz");
    }

    void initAnnouncesTheFourValueEventsInOrder()
    {
        TestQuiz quiz;
        quiz.writeProperties("a=1\n");
        // A separate loader is used because the connections must exist before its first init();
        // the null value read below shows that building it reads nothing.
        PropertyFileLoader loader(quiz.platform(), false);
        QStringList events;
        connect(&loader, &PropertyFileLoader::valueUpdated, this, [&] { events << "value_updated"; });
        connect(&loader, &PropertyFileLoader::dynValueUpdated, this, [&] { events << "dyn_value_updated"; });
        connect(&loader, &PropertyFileLoader::numericValueUpdated, this, [&] { events << "numeric_value_updated"; });
        connect(&loader, &PropertyFileLoader::booleanValueUpdated, this, [&] { events << "boolean_value_updated"; });
        QVERIFY(loader.getValue("a").isNull());
        loader.init();
        QCOMPARE(events, (QStringList{"value_updated", "dyn_value_updated", "numeric_value_updated", "boolean_value_updated"}));
        QCOMPARE(loader.getValue("a"), "1");
    }

    void badFilesLeaveTheMapEmptyOrReadWhatTheyCan()
    {
        TestQuiz quiz;
        // Missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^properties: cannot read"));
        PropertyFileLoader *loader = &quiz.loader();
        QVERIFY(loader->dict().isEmpty());
        QVERIFY(std::isnan(loader->getNumericValue("numberOfQuestions")));

        // Binary noise, 10 MB of it, with one good line at the end.
        QByteArray noise(10 * 1024 * 1024, '\0');
        // The bytes run 0, 138, 25 and so on through every value from 0 to 250, the same on each
        // run. 138 cannot start a UTF-8 character, and line ends and '=' occur in the noise too.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) % 251);
        // The leading line end closes the last noise line, so that quizId starts a line of its
        // own.
        quiz.writeProperties(noise + "\nquizId=allgemeinwissen\n");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not valid UTF-8"));
        loader->init();
        QCOMPARE(loader->getValue("quizId"), "allgemeinwissen");
    }
};

QTEST_GUILESS_MAIN(TestProperties)
#include "tst_properties.moc"
