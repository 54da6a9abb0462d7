// Scoring and clocks: the worth of the open question, the count-up, and the game clock in the background.
#include "GameFixture.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"

#include <QSignalSpy>
#include <QTest>

// Time here is a mock clock that moves only when a test advances or sets it, so timers and elapsed
// seconds are exact and no test waits.
class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    // A question starts at 500 + 100 * its number and loses 20 for each second, rounded to the
    // nearest, down to a floor of 50. Question 2 after 2.49 s gives 700 - 20 * 2 = 660, and after
    // 2.5 s 700 - 20 * 3 = 640. Question 10 at 72.5 s would come to 1500 - 20 * 73 = 40 and stays
    // at 50.
    void worth_data()
    {
        QTest::addColumn<int>("questionNumber");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("worth");
        QTest::newRow("q1 at once") << 1 << qint64(0) << 600;
        QTest::newRow("q2 2.49 s") << 2 << qint64(2490) << 660;
        QTest::newRow("q2 2.5 s") << 2 << qint64(2500) << 640;
        QTest::newRow("q3 2.49 s") << 3 << qint64(2490) << 760;
        QTest::newRow("q3 2.5 s") << 3 << qint64(2500) << 740;
        QTest::newRow("q1 after 40 s") << 1 << qint64(40000) << 50;
        QTest::newRow("q15 after 10 s") << 15 << qint64(10000) << 1800;
        QTest::newRow("q10 at 72.4 s") << 10 << qint64(72400) << 60;
        QTest::newRow("q10 at 72.5 s") << 10 << qint64(72500) << 50;
    }

    void worth()
    {
        QFETCH(int, questionNumber);
        QFETCH(qint64, elapsed);
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        // The number is set before startQuestion() and the clock moves after it, so the elapsed
        // column counts from the start of that question. pointsTick() then brings the worth up to
        // date before it is read.
        model->resetGame();
        model->setQuestionNumber(questionNumber);
        QVERIFY(model->startQuestion());
        quiz.platform().clock().advance(elapsed);
        model->pointsTick();
        QTEST(model->getPoints(), "worth");
    }

    void clockSetBackMakesTheQuestionWorthNothing()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        model->resetGame();
        model->startQuestion();
        // One millisecond before the question began gives 0, less than the usual floor of 50. The
        // zero does not stick: with the clock 1 s past the start, the next tick gives 600 - 20 =
        // 580.
        quiz.platform().clock().setMockTime(TestQuiz::START_TIME - 1);
        model->pointsTick();
        QCOMPARE(model->getPoints(), 0);
        quiz.platform().clock().setMockTime(TestQuiz::START_TIME + 1000);
        model->pointsTick();
        QCOMPARE(model->getPoints(), 580);
    }

    void countUp_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("step");
        // The steps come 1 ms apart: 10000 points over 250 ticks make 40 a tick.
        QTest::newRow("10000 onto 12340") << 12340 << 10000 << 250 << 40;
        QTest::newRow("1") << 5 << 1 << 1 << 1;
        QTest::newRow("0") << 5 << 0 << 1 << 0;
        QTest::newRow("1001, last step short") << 0 << 1001 << 199 << 5;
    }

    void countUp()
    {
        QFETCH(int, before);
        QFETCH(int, amount);
        QFETCH(int, ticks);
        QFETCH(int, step);
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        model->setPoints(before);
        int calls = 0;
        model->addPoints(amount, [&] { ++calls; });
        quiz.platform().clock().advance(1);
        QCOMPARE(model->points(), ticks == 1 ? before + amount : before + step);
        quiz.platform().clock().advance(ticks - 2);
        // A count of one tick has ended by now, so only longer ones are checked just before their
        // end. In the first row that is 12340 + 249 * 40 = 22300, one step short, with the
        // callback still to come.
        if (ticks > 1) {
            QCOMPARE(model->points(), before + (ticks - 1) * step);
            QCOMPARE(calls, 0);
        }
        // Running far past the end shows that the count stops on the exact sum and calls back
        // once.
        quiz.platform().clock().advance(1000);
        QCOMPARE(model->points(), before + amount);
        QCOMPARE(calls, 1);
        QCOMPARE(quiz.platform().clock().pendingTimers(), 1); // only the tracking timer is left
    }

    void countUpAskedForWhileOneRunsWaitsForIt()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        QStringList done;
        model->addPoints(1000, [&] { done << "first"; });
        quiz.platform().clock().advance(100);
        // The first count is still running after 100 ms. The second is neither merged into it nor
        // allowed to replace it: both amounts arrive in full and the callbacks keep the order of
        // the calls.
        model->addPoints(500, [&] { done << "second"; });
        quiz.platform().clock().advance(1000);
        QCOMPARE(model->points(), 1500);
        QCOMPARE(done, (QStringList{"first", "second"}));
    }

    void countUpChainedFromItsCallback()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        bool finished = false;
        // The second count is asked for from inside the callback of the first, so the model has to
        // accept a new one at that moment; 300 + 200 gives 500.
        model->addPoints(300, [&] { model->addPoints(200, [&] { finished = true; }); });
        quiz.platform().clock().advance(1000);
        QCOMPARE(model->points(), 500);
        QVERIFY(finished);
    }

    void newGameDropsARunningCountUp()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        bool called = false;
        model->addPoints(1000, [&] { called = true; });
        quiz.platform().clock().advance(10);
        // The reset comes in the middle of the count. The second after it would be enough for the
        // count to finish, so a leftover timer would show up as points or as a call.
        model->resetGame();
        quiz.platform().clock().advance(1000);
        QCOMPARE(model->points(), 0);
        QVERIFY(!called);
    }

    // 60 s in the background during question 2: the game clock leaves them out, the question's does not.
    void backgroundMovesOnlyTheGameClock()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        model->resetGame();
        model->setQuestionNumber(2);
        model->startQuestion();
        quiz.platform().clock().advance(5000);
        quiz.platform().lifecycle().reportDeactivated();
        quiz.platform().clock().advance(60000);
        quiz.platform().lifecycle().reportActivated();
        QCOMPARE(model->suspendTime(), TestQuiz::START_TIME + 5000);
        QCOMPARE(model->wakeUpTime(), TestQuiz::START_TIME + 65000);
        // Now is START_TIME + 65000, so 5 s of play mean that the game's start was moved forward
        // by the 60000 ms away. The question still counts all 65 s; without the pause it would be
        // worth 700 - 100 = 600.
        const qint64 duration = (quiz.platform().clock().now() - model->gameStartTime()) / 1000;
        QCOMPARE(duration, 5);
        model->pointsTick();
        QCOMPARE(model->getPoints(), 50); // 700 - 20 * 65
    }

    void rightAnswerThenPreset()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        model->resetGame();
        model->setQuestionNumber(7);
        model->startQuestion();
        quiz.platform().clock().advance(1200);
        model->pointsTick();
        // The worth is added before the ticker is preset for question 8, or the player would get
        // the next question's points. Here 1.2 s round to 1 s: 1200 - 20 = 1180.
        model->setPoints(model->points() + model->getPoints());
        model->setPointsTicker(500 + 100 * 8);
        model->setQuestionNumber(8);
        model->startQuestion();
        QCOMPARE(model->points(), 1180);
        QCOMPARE(model->getPoints(), 1300);
    }

    void pointsNotifyOnlyOnChange()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        // The spy listens before the reset so that it catches that one change. The clock stands
        // still afterwards, so both ticks arrive at 600 again.
        QSignalSpy ticker(model, &ModelLocator::pointsTickerChanged);
        model->resetGame();
        model->startQuestion();
        model->pointsTick();
        model->pointsTick();
        QCOMPARE(ticker.count(), 1); // 500 -> 600 at the reset, then unchanged
    }
};

QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
