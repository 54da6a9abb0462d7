/*
 * Checks that whole numbers are written with a dot between groups of three digits, and that
 * doubles are first rounded to whole numbers and then grouped in the same way.
 */
#include "data/GermanNumber.h"

#include <QTest>

// Totals and worths as every screen writes them.
class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void digitsAreGroupedWithADot_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1240) << "1.240";
        QTest::newRow("a bonus") << qint64(10000) << "10.000";
        QTest::newRow("a million") << qint64(1000000) << "1.000.000";
        // The sign is not counted as a digit: four digits take one dot, and none follows the
        // minus.
        QTest::newRow("negative") << qint64(-1240) << "-1.240";
    }
    void digitsAreGroupedWithADot()
    {
        QFETCH(qint64, value);
        QFETCH(QString, written);
        QCOMPARE(GermanNumber::format(value), written);
    }

    // QML hands its numbers over as doubles.
    void qmlNumbersAreRoundedToWholeNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << 1080.0 << "1.080";
        QTest::newRow("below half") << 1239.4 << "1.239";
        // Exactly half goes up, so 1239.5 becomes 1240, while 1239.4 above stays at 1239.
        QTest::newRow("half up") << 1239.5 << "1.240";
        // Rounding comes before grouping: -999.6 becomes -1000, and only the fourth digit gained
        // that way brings in the dot.
        QTest::newRow("negative") << -999.6 << "-1.000";
    }
    void qmlNumbersAreRoundedToWholeNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, written);
        QCOMPARE(GermanNumber().grouped(value), written);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
