/*
 * Checks the shift arithmetic against a table of positions, and the reporting of fields through
 * signal spies on a platform's keyboard. Each reporting case builds its own Platform, so no
 * watched field carries over. Plain QObjects serve as fields.
 */
#include "platform/Platform.h"
#include "platform/SoftKeyboard.h"

#include <QSignalSpy>
#include <QTest>

// The soft keyboard facility: the shift that keeps a control above the keyboard, and which fields the
// keyboard reports.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void shiftKeepsTheControlAboveTheKeyboard_data()
    {
        QTest::addColumn<double>("y"); // top of the control
        QTest::addColumn<double>("h"); // its height
        QTest::addColumn<double>("k"); // top edge of the keyboard
        QTest::addColumn<double>("shift");
        // The bottom is at 500 + 40 = 540, which is 60 below the edge at 480.
        QTest::newRow("covered by 60") << 500.0 << 40.0 << 480.0 << 60.0;
        QTest::newRow("bottom on the edge") << 440.0 << 40.0 << 480.0 << 0.0;
        QTest::newRow("covered by 1") << 441.0 << 40.0 << 480.0 << 1.0;
        QTest::newRow("above the keyboard") << 200.0 << 40.0 << 480.0 << 0.0;
        // A top edge of 0 means no known position, so the 540 overlap is not used.
        QTest::newRow("edge unknown") << 500.0 << 40.0 << 0.0 << 0.0;
        // The overlap is 100 + 400 - 300 = 200, but moving by more than 100 would push the
        // control's top off the screen.
        QTest::newRow("capped at the control's top") << 100.0 << 400.0 << 300.0 << 100.0;
        QTest::newRow("control at the very top") << 0.0 << 400.0 << 300.0 << 0.0;
        // Capping the overlap of 80 at y would give -20; the shift must not go negative.
        QTest::newRow("control above the screen") << -20.0 << 400.0 << 300.0 << 0.0;
    }
    void shiftKeepsTheControlAboveTheKeyboard()
    {
        QFETCH(double, y);
        QFETCH(double, h);
        QFETCH(double, k);
        QFETCH(double, shift);
        QCOMPARE(SoftKeyboard::shiftFor(y, h, k), shift);
    }

    void theDesktopKeyboardNeverReports()
    {
        Platform platform;
        QObject field;
        SoftKeyboard &keyboard = platform.keyboard();
        QVERIFY(!qobject_cast<ScriptedSoftKeyboard *>(&keyboard));
        QSignalSpy opened(&keyboard, &SoftKeyboard::opened);
        keyboard.watch(&field);
        // Lets a queued report arrive before the count.
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), 0);
    }

    void onlyWatchedFieldsAreReported()
    {
        Platform platform;
        platform.setSoftKeyboard(std::make_unique<ScriptedSoftKeyboard>());
        // The cast holds only because the line above installed this type; the spies must attach
        // after that swap.
        auto &keyboard = static_cast<ScriptedSoftKeyboard &>(platform.keyboard());
        QSignalSpy opened(&keyboard, &SoftKeyboard::opened);
        QSignalSpy closed(&keyboard, &SoftKeyboard::closed);
        QObject name;
        QObject other;
        auto email = std::make_unique<QObject>();
        keyboard.watch(&name);
        // Watching twice must still give one report per opening.
        keyboard.watch(&name);
        keyboard.watch(email.get());

        QVERIFY(keyboard.open(&name, 412));
        QVERIFY(!keyboard.open(&other, 412));
        QVERIFY(keyboard.close(&name));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().value(1).toDouble(), 412.0);
        QCOMPARE(closed.size(), 1);

        // Kept only as an address to look up, since the field is destroyed next.
        QObject *gone = email.get();
        email.reset();
        QVERIFY(!keyboard.isWatched(gone));
        QVERIFY(!keyboard.open(gone, 300));
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
