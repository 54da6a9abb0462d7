/*
 * Checks how long the app's services live and how the rating prompt uses them. The scope of a
 * TestQuiz is the life of its services: getInstance() returns its objects while it exists and null
 * afterwards. The rating test sends launches and events to a prompt whose dialog answers at once,
 * then reads the recorded questions and opened addresses.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/RatingDialog.h"
#include "platform/RatingPrompt.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"

#include <QTest>

namespace {
// Records each question and answers it as told.
class AnsweringDialog : public RatingDialog
{
public:
    // Read anew at each question, so a test can change the answer between two of them.
    bool accept = true;
    QList<Question> asked;
    void ask(ViewNavigator *, const Question &question, std::function<void()> accepted, std::function<void()> declined) override
    {
        asked.append(question);
        // The answer is given inside ask(), so its effects can be checked as soon as the prompt
        // returns, without an event loop.
        accept ? accepted() : declined();
    }
};
} // namespace

// The app's services: built on first use, one set at a time, a fresh set per test.
class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void aServiceIsBuiltOnItsFirstUse()
    {
        TestQuiz quiz;
        // The file is written after the set exists but before loader() is first called; finding
        // the value shows that the loader reads it only then.
        quiz.writeProperties("appName=Erst danach\n");
        QCOMPARE(quiz.loader().getValue("appName"), QStringLiteral("Erst danach"));
    }

    void theSharedInstancesAreThoseOfTheSetThatExists()
    {
        {
            TestQuiz quiz;
            QCOMPARE(ModelLocator::getInstance(), &quiz.model());
            QCOMPARE(PropertyFileLoader::getInstance(), &quiz.loader());
        }
        QCOMPARE(ModelLocator::getInstance(), nullptr);
        QCOMPARE(PropertyFileLoader::getInstance(), nullptr);
    }

    void aNewSetStartsWithoutTheStateOfTheLast()
    {
        {
            // The inner block ends the first set before the second is built, as only one may exist
            // at a time.
            TestQuiz quiz;
            quiz.model().setUid(QStringLiteral("uid-1"));
            quiz.model().setPoints(1200);
        }
        TestQuiz quiz;
        QCOMPARE(quiz.model().uid(), QString());
        QCOMPARE(quiz.model().points(), 0);
    }

    void theRatingPromptAsksThroughItsDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<bool>("dueAfterFiveMore");
        // Accepting opens the store page and ends the asking; declining opens nothing and lets the
        // question return.
        QTest::newRow("Jetzt bewerten") << true << QList<QUrl>{QUrl("itms-apps://itunes.apple.com/app/id123456")} << false;
        QTest::newRow("Später erinnern") << false << QList<QUrl>{} << true;
    }
    void theRatingPromptAsksThroughItsDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QList<QUrl>, opened);
        QFETCH(bool, dueAfterFiveMore);
        TestQuiz quiz;
        auto *urls = static_cast<RecordingUrlOpener *>(&quiz.platform().urls());
        AnsweringDialog dialog;
        dialog.accept = accept;
        RatingPrompt prompt(quiz.platform().dirs(), *urls, dialog);
        prompt.configure({QStringLiteral("de.quiz"), QStringLiteral("123456")});
        ViewNavigator navigator;
        // Five events alone do not raise the question, nor do the first two launches; the third
        // launch completes both conditions.
        for (int i = 0; i < 5; ++i)
            prompt.userDidSignificantEvent(&navigator);
        prompt.appLaunched(&navigator);
        prompt.appLaunched(&navigator);
        QVERIFY(dialog.asked.isEmpty());
        prompt.appLaunched(&navigator); // the third launch
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked.first().title, QStringLiteral("App Bewerten"));
        QCOMPARE(dialog.asked.first().message,
                 QStringLiteral("Wenn Sie diese App mögen, dann würden wir uns freuen wenn Sie eine Bewertung abgeben."));
        QCOMPARE(dialog.asked.first().acceptLabel, QStringLiteral("Jetzt bewerten"));
        QCOMPARE(dialog.asked.first().declineLabel, QStringLiteral("Später erinnern"));
        QCOMPARE(urls->opened(), opened);
        QVERIFY(!prompt.isDue());
        // After an answer the counting starts over: three launches with only four events ask
        // nothing.
        for (int i = 0; i < 3; ++i)
            prompt.appLaunched(&navigator);
        for (int i = 0; i < 4; ++i)
            prompt.userDidSignificantEvent(&navigator);
        QCOMPARE(dialog.asked.size(), 1);
        dialog.accept = false;
        // The fifth event completes the second round, so a declined prompt asks again and an
        // accepted one stays at one question.
        prompt.userDidSignificantEvent(&navigator);
        QCOMPARE(dialog.asked.size(), dueAfterFiveMore ? 2 : 1);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
