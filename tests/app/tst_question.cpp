// Answers, the display order drawn by the shuffle, and the app's random draw.
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "data/RandomSource.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Each test builds its question under a local owner, which deletes it on return, and draws from
// the one generator that init() seeds anew.
class TestQuestion : public QObject
{
    Q_OBJECT

    static Question *sampleQuestion(QObject *parent)
    {
        // The correct answer is stored under A, which shuffleDistribution() relies on when it
        // looks for the letter A in the order.
        auto *question = new Question(parent);
        question->setQuestion(QStringLiteral("Wie viele Beine hat eine Spinne?"));
        question->setAnswerA(QStringLiteral("acht"), true);
        question->setAnswerB(QStringLiteral("sechs"), false);
        question->setAnswerC(QStringLiteral("zehn"), false);
        question->setAnswerD(QStringLiteral("vier"), false);
        return question;
    }

    RandomSource random;

private slots:
    // A fixed seed before each test gives the sampled shares the same draws on every run, so a
    // share near its limit cannot pass once and fail the next time.
    void init() { random.seed(20260101); }

    void shuffleShowsEachAnswerOnceAndOneCorrect()
    {
        QObject owner;
        Question *question = sampleQuestion(&owner);
        // The set is compared by pointer: an answer shown twice would leave three members instead
        // of four and fail.
        const QSet<Answer *> stored = {question->answerA(), question->answerB(), question->answerC(), question->answerD()};
        for (int round = 0; round < 500; ++round) {
            question->shuffleAnswers(random);
            const QList<Answer *> shown = {question->getAnswerA(), question->getAnswerB(), question->getAnswerC(), question->getAnswerD()};
            QCOMPARE(QSet<Answer *>(shown.begin(), shown.end()), stored);
            QCOMPARE(std::count_if(shown.begin(), shown.end(), [](Answer *a) { return a->correct(); }), 1);
        }
    }

    void displayAccessorsFollowTheOrder()
    {
        QObject owner;
        Question *question = sampleQuestion(&owner);
        // The place in the string is the shown letter and the character there is the stored one,
        // so CADB shows stored C under A. With the weights of shuffleDistribution() this order has
        // a chance of 2/7 * 2/5 * 1/3 = 4/105, about 26 shuffles on average.
        while (question->displayOrder() != QLatin1String("CADB"))
            question->shuffleAnswers(random);
        QCOMPARE(question->getAnswerA(), question->answerC());
        QCOMPARE(question->getAnswerB(), question->answerA());
        QCOMPARE(question->getAnswerC(), question->answerD());
        QCOMPARE(question->getAnswerD(), question->answerB());
    }

    void unshuffledQuestionShowsStoredOrder()
    {
        QObject owner;
        Question *question = sampleQuestion(&owner);
        QCOMPARE(question->getAnswerA(), question->answerA());
        QCOMPARE(question->getAnswerD(), question->answerD());
    }

    // D has half the weight of each other free letter at every step: the correct answer (stored A) shows
    // under A in 2/7, B 29/105, C 9/35, D 19/105 of shuffles; D leads in 1/7.
    void shuffleDistribution()
    {
        QObject owner;
        Question *question = sampleQuestion(&owner);
        const int rounds = 70000;
        QHash<QChar, int> correctAt;
        int startsWithD = 0;
        for (int round = 0; round < rounds; ++round) {
            question->shuffleAnswers(random);
            const QString order = question->displayOrder();
            // The index of A is the place where the correct answer shows: in CADB it is 1, which
            // counts under B.
            correctAt[QChar(char16_t(u'A' + order.indexOf(u'A')))]++;
            startsWithD += order.startsWith(u'D');
        }
        // The tolerance is 700 of 70000 shuffles, nearly six standard deviations for a share of
        // 2/7.
        const auto near = [](int count, double expected) { return qAbs(count / double(rounds) - expected) < 0.01; };
        QVERIFY(near(correctAt[u'A'], 2.0 / 7));
        QVERIFY(near(correctAt[u'B'], 29.0 / 105));
        QVERIFY(near(correctAt[u'C'], 9.0 / 35));
        QVERIFY(near(correctAt[u'D'], 19.0 / 105));
        QVERIFY(near(startsWithD, 1.0 / 7));
    }

    void randomNumberRoundsHalfUp()
    {
        // Rounding an even spread over 0 to 2 gives 0 and 2 half a unit each and 1 a whole one,
        // hence 1/4, 1/2, 1/4.
        const int rounds = 40000;
        int counts[3] = {};
        for (int i = 0; i < rounds; ++i) {
            const int n = random.draw(2);
            // A failed check returns from the test, so a number out of range does not index
            // counts.
            QVERIFY(n >= 0 && n <= 2);
            counts[n]++;
        }
        QVERIFY(qAbs(counts[0] / double(rounds) - 0.25) < 0.01);
        QVERIFY(qAbs(counts[1] / double(rounds) - 0.5) < 0.01);
        QVERIFY(qAbs(counts[2] / double(rounds) - 0.25) < 0.01);
    }

    void seedReplaysTheDraws()
    {
        QList<int> first, second;
        random.seed(7);
        for (int i = 0; i < 20; ++i)
            first.append(random.draw(100));
        random.seed(7);
        for (int i = 0; i < 20; ++i)
            second.append(random.draw(100));
        QCOMPARE(first, second);
        // There were 40 draws since the first seed(7); 20 shows that seeding also restarts the
        // count.
        QCOMPARE(random.drawCount(), 20);
    }

    void settingTheSameTextNotifiesNobody()
    {
        QObject owner;
        Question *question = sampleQuestion(&owner);
        QSignalSpy spy(question, &Question::questionChanged);
        question->setQuestion(question->question());
        QCOMPARE(spy.count(), 0);
        question->setQuestion(QStringLiteral("Wie viele Beine hat ein Käfer?"));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuestion)
#include "tst_question.moc"
