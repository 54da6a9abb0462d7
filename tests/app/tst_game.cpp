// The course of a game in the shared model: levels, drawing without repeats, the alternative question,
// the reset, level names, sounds and player data.
#include "GameFixture.h"

#include "data/ModelLocator.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Checks the game model from the outside, without a window: every test builds its own quiz, sets a
// question number or resets the game, and reads back what the model reports. The first list given
// to GameFixture holds the number of questions at levels 1 to 5, and the next number is the length
// of a game. Tests that draw questions seed the random source first, so that a run repeats
// exactly, and time passes only where a test advances the platform's clock. The tests share no
// state, so they can run alone or in any order. Functions ending in _data supply rows, and Qt Test
// runs the test of the same name once for each row.
class TestGame : public QObject
{
    Q_OBJECT

    static QString questionText(ModelLocator *model) { return model->getQuestion()->question(); }

private slots:

    void levelTable_data()
    {
        QTest::addColumn<int>("numberOfQuestions");
        QTest::addColumn<QList<int>>("levels"); // for question numbers 1 to 15
        // A game of 10 reaches level 5 at question 10. Number 4 is at index 3, so it expects level
        // 2; numbers 11 to 15 lie past the end and expect -1.
        QTest::newRow("10") << 10 << QList<int>{1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, -1, -1, -1, -1};
        QTest::newRow("15") << 15 << QList<int>{1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
    }

    void levelTable()
    {
        QFETCH(int, numberOfQuestions);
        QFETCH(QList<int>, levels);
        GameFixture quiz({1, 1, 1, 1, 1}, numberOfQuestions);
        quiz.random().seed(42);
        for (int number = 1; number <= 15; ++number) {
            quiz.model().setQuestionNumber(number);
            QCOMPARE(quiz.model().getQuestionLevel(), levels.at(number - 1));
        }
        // In the row for 10, the loop has also asked for the levels of questions 11 to 15. Getting
        // -1 there is a plain answer and must not leave a game error behind.
        QVERIFY(quiz.model().gameError().isEmpty());
    }

    // Each row replaces the whole properties text, so that the number of questions is a whole
    // number without a level table, missing, a fraction, a word, or too large.
    void illegalGameLengthStopsTheGame_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::newRow("12") << QByteArray("numberOfQuestions=12\n");
        QTest::newRow("absent") << QByteArray("titel1=Quiz\n");
        QTest::newRow("a fraction") << QByteArray("numberOfQuestions=10.5\n");
        QTest::newRow("a word") << QByteArray("numberOfQuestions=zehn\n");
        // This text does parse as a floating-point number, but it is far outside the range of int,
        // where a direct conversion is undefined in C++. The range has to be checked before
        // converting.
        QTest::newRow("beyond any whole number") << QByteArray("numberOfQuestions=1e300\n");
    }
    void illegalGameLengthStopsTheGame()
    {
        QFETCH(QByteArray, properties);
        GameFixture quiz({3, 3, 3, 3, 3}, 10);
        // The fixture begins with a legal length of 10. The new text must be written before
        // init(), which reads the properties again; in the other order the game would still start.
        quiz.writeProperties(properties);
        quiz.loader().init();
        quiz.random().seed(42);
        quiz.model().resetGame();
        QVERIFY(!quiz.model().startQuestion());
        QCOMPARE(quiz.model().gameError(), QStringLiteral("Illegale Anzahl Fragen vorgegeben!"));
        // A refused start leaves no question in play, so callers must look at the result of
        // startQuestion() before they use getQuestion().
        QCOMPARE(quiz.model().getQuestion(), nullptr);
    }

    void emptyLevelIsReported()
    {
        GameFixture quiz({3, 0, 3, 3, 3}, 10);
        quiz.random().seed(42);
        quiz.model().resetGame();
        // In a game of 10, question 4 is the first at level 2, the level with no questions here.
        // Question 6 below is the first at level 3, which has three.
        quiz.model().setQuestionNumber(4);
        QVERIFY(!quiz.model().startQuestion());
        QCOMPARE(quiz.model().gameError(), QStringLiteral("Keine Fragen der Stufe 2 im Fragenkatalog!"));
        quiz.model().setQuestionNumber(6);
        QVERIFY(quiz.model().startQuestion());
        // The earlier failure does not stick: a start that succeeds also clears the error text.
        QVERIFY(quiz.model().gameError().isEmpty());
    }

    // Uses a bare TestQuiz and writes only the properties. The game length is legal, so the start
    // gets as far as looking for a level 1 question and fails there, not on the length.
    void noCatalogueIsReported()
    {
        TestQuiz quiz;
        quiz.random().seed(42);
        quiz.writeProperties("numberOfQuestions=10\n");
        ModelLocator *model = &quiz.model();
        model->resetGame();
        QVERIFY(!model->startQuestion());
        QCOMPARE(model->gameError(), QStringLiteral("Keine Fragen der Stufe 1 im Fragenkatalog!"));
    }

    void headlessGameToTheLastQuestion()
    {
        // The counts match the level table for 15 exactly: five questions at level 1, three each
        // at levels 2 to 4 and one at level 5. A whole game therefore needs every question once,
        // and a single repeat would make the set below smaller than 15.
        GameFixture quiz({5, 3, 3, 3, 1}, 15);
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        model->resetGame();
        QStringList asked;
        while (true) {
            QVERIFY(model->startQuestion());
            const Question *question = model->getQuestion();
            // A question's level is a floating-point value while the model's level is an int, and
            // QCOMPARE wants both sides of one type.
            QCOMPARE(int(question->level()), model->getQuestionLevel());
            QVERIFY(!question->displayOrder().isEmpty());
            asked.append(question->question());
            if (model->questionNumber() == 15)
                break;
            model->setQuestionNumber(model->questionNumber() + 1);
        }
        QCOMPARE(asked.size(), 15);
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()).size(), 15); // the catalogue holds exactly 15
    }

    // Ten questions at a level, served over games of 10 (3 at level 1 each), repeat none until all ten
    // have been shown, unless 29 draws in a row hit used ones first; with a seeded source we see it.
    void drawingAvoidsRepeatsAcrossGames()
    {
        GameFixture quiz({10, 1, 1, 1, 1}, 10);
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        QStringList shown;
        for (int game = 0; game < 3; ++game) {
            // The reset between games must leave the used list alone. Three games with three level
            // 1 questions each then show 9 of the 10, and the list holds 9 positions at the end.
            model->resetGame();
            for (int number = 1; number <= 3; ++number) {
                model->setQuestionNumber(number);
                QVERIFY(model->startQuestion());
                shown.append(questionText(model));
            }
        }
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 9);
        QCOMPARE(quiz.model().questionDraw().usedPositions(1).size(), 9);
    }

    void levelOfTwoServesBothBeforeRepeating()
    {
        GameFixture quiz({2, 1, 1, 1, 1}, 10);
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        // From the second round on, both questions are already used when the round begins. The
        // first draw then has to forget the list and start it again with the question it serves,
        // which leaves only the other one for question number 2.
        for (int round = 0; round < 5; ++round) {
            model->setQuestionNumber(1);
            model->startQuestion();
            const QString first = questionText(model);
            model->setQuestionNumber(2);
            model->startQuestion();
            QVERIFY(questionText(model) != first);
        }
    }

    // A level with one question: drawing it again refuses 29 draws, then forgets the level's used list.
    void refusalsBeforeTheUsedListIsForgotten_data()
    {
        QTest::addColumn<bool>("alternative");
        QTest::addColumn<int>("draws");
        // With one question, every draw lands on the same used position, so the number of draws
        // shows the limit directly: 29 refused and the 30th taken. The alternative question gives
        // up sooner, after 10 draws in all.
        QTest::newRow("new question") << false << 30;
        QTest::newRow("alternative question") << true << 10;
    }

    void refusalsBeforeTheUsedListIsForgotten()
    {
        QFETCH(bool, alternative);
        QFETCH(int, draws);
        GameFixture quiz({1, 1, 1, 1, 1}, 15);
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        model->resetGame();
        QVERIFY(model->startQuestion());
        QCOMPARE(model->questionDraw().usedPositions(1), QList<int>{0});
        // Seeding again also starts drawCount() from zero, so the total below covers only this one
        // call: its position draws and the shuffle.
        quiz.random().seed(1);
        QVERIFY(alternative ? model->getAlternativeQuestion() : model->makeNewQuestion());
        const qint64 total = quiz.random().drawCount();
        // Copied now because the replay shuffles this same question object again.
        const QString order = model->getQuestion()->displayOrder();
        QCOMPARE(model->questionDraw().usedPositions(1), QList<int>{0});

        // Replay: the position draws, then the shuffle of the drawn question.
        quiz.random().seed(1);
        // The drawn values are dropped; what counts is moving the source on by the same number of
        // steps. Only then does the shuffle start from the state it had inside the model and give
        // the same order.
        for (int i = 0; i < draws; ++i)
            quiz.random().draw(0);
        model->getQuestion()->shuffleAnswers(quiz.random());
        QCOMPARE(quiz.random().drawCount(), total);
        QCOMPARE(model->getQuestion()->displayOrder(), order);
    }

    void alternativeQuestionReplacesTheOneInPlay()
    {
        GameFixture quiz({4, 4, 4, 4, 4}, 15);
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        model->resetGame();
        model->setQuestionNumber(7);
        QVERIFY(model->startQuestion());
        const qint64 drawnAt = model->startTime();
        const Question *before = model->getQuestion();
        // Time has to pass before the swap. Without it, a swap that wrongly restarted the
        // question's clock would leave the same start time and go unnoticed.
        quiz.platform().clock().advance(3000);
        QSignalSpy jokerSpy(model, &ModelLocator::alternJokerVisibleChanged);
        QVERIFY(model->getAlternativeQuestion());
        // Only the addresses are compared; the old question is not read after the swap.
        QVERIFY(model->getQuestion() != before);
        QCOMPARE(model->getQuestion()->level(), 2.0);
        QCOMPARE(model->questionNumber(), 7);
        QCOMPARE(model->startTime(), drawnAt);
        QVERIFY(!model->alternJokerVisible());
        QCOMPARE(jokerSpy.count(), 1);
        // Both the replaced question and its replacement count as used, so neither is preferred
        // again later.
        QCOMPARE(model->questionDraw().usedPositions(2).size(), 2);
    }

    void resetRestoresTheGameButKeepsUsedQuestions()
    {
        GameFixture quiz;
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        model->resetGame();
        // Puts one level 1 question on the used list, the entry that must still be there after the
        // second reset. The setters that follow move each field off its reset value, so that a
        // field the reset missed would show.
        model->startQuestion();
        model->setQuestionNumber(9);
        model->setFiftyFiftyJokerVisible(false);
        model->setTelJokerVisible(false);
        model->setAlternJokerVisible(false);
        model->setPoints(4200);
        model->setPointsAlreadyCalculated(true);
        quiz.platform().clock().advance(1000);
        model->resetGame();
        QCOMPARE(model->questionNumber(), 1);
        QVERIFY(model->fiftyFiftyJokerVisible() && model->telJokerVisible() && model->alternJokerVisible());
        QCOMPARE(model->points(), 0);
        // points() and getPoints() are different figures: straight after a reset the first is 0
        // while the second already gives 600.
        QCOMPARE(model->getPoints(), 600);
        QCOMPARE(model->startTime(), 0);
        QVERIFY(!model->pointsAlreadyCalculated());
        QCOMPARE(model->gameStartTime(), TestQuiz::START_TIME + 1000);
        QCOMPARE(model->questionDraw().usedPositions(1).size(), 1);
    }

    // What screens and services park in the model is announced once per real change, so bindings follow.
    void parkedFieldsNotifyOnlyRealChanges_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("changed");
        QTest::newRow("trackingUndefined") << QByteArray("trackingUndefined") << QVariant(false) << QVariant(true);
        QTest::newRow("uid") << QByteArray("uid") << QVariant(QString()) << QVariant(QStringLiteral("4f1c0a9e"));
        QTest::newRow("highscores") << QByteArray("highscores") << QVariant() << QVariant(QVariantList{QStringLiteral("Anna"), 870});
        QTest::newRow("lastUsedHighscoreGroupId") << QByteArray("lastUsedHighscoreGroupId") << QVariant(0) << QVariant(42);
        QTest::newRow("alreadyRegisteredForCompetiton") << QByteArray("alreadyRegisteredForCompetiton") << QVariant(false) << QVariant(true);
        QTest::newRow("checkForUpdateComplete") << QByteArray("checkForUpdateComplete") << QVariant(false) << QVariant(true);
        QTest::newRow("updateDone") << QByteArray("updateDone") << QVariant(false) << QVariant(true);
        QTest::newRow("adDisplayed") << QByteArray("adDisplayed") << QVariant(false) << QVariant(true);
        QTest::newRow("adVisible") << QByteArray("adVisible") << QVariant(false) << QVariant(true);
        QTest::newRow("lastAdIndex") << QByteArray("lastAdIndex") << QVariant(0) << QVariant(3);
        QTest::newRow("first") << QByteArray("first") << QVariant(true) << QVariant(false);
        QTest::newRow("pointsAlreadyCalculated") << QByteArray("pointsAlreadyCalculated") << QVariant(false) << QVariant(true);
    }
    void parkedFieldsNotifyOnlyRealChanges()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, changed);
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        // An unknown name gives index -1 and an invalid property, which the next check catches.
        // The names in the rows must therefore match the model's properties letter for letter.
        const QMetaProperty property = model->metaObject()->property(model->metaObject()->indexOfProperty(name));
        QVERIFY(property.isValid());
        QVERIFY(property.isWritable());
        QVERIFY(property.hasNotifySignal());
        QCOMPARE(property.read(model), initial);
        QSignalSpy changes(model, property.notifySignal());
        QVERIFY(property.write(model, initial));
        QCOMPARE(changes.count(), 0);
        QVERIFY(property.write(model, changed));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(property.read(model), changed);
        QVERIFY(property.write(model, changed));
        QCOMPARE(changes.count(), 1);
        // Going back to the initial value is a real change too, so the count goes 0, 1, 1, 2 over
        // the four writes.
        QVERIFY(property.write(model, initial));
        QCOMPARE(changes.count(), 2);
    }

    // The clocks are the model's own: read only outside it, moved by its operations, each move announced.
    void clocksAreMovedOnlyByTheModelAndAnnounced()
    {
        GameFixture quiz;
        ModelLocator *model = &quiz.model();
        for (const char *name : {"startTime", "gameStartTime", "suspendTime", "wakeUpTime"}) {
            const QMetaProperty property = model->metaObject()->property(model->metaObject()->indexOfProperty(name));
            QVERIFY2(property.isValid() && !property.isWritable() && property.hasNotifySignal(), name);
        }
        QSignalSpy question(model, &ModelLocator::startTimeChanged);
        QSignalSpy game(model, &ModelLocator::gameStartTimeChanged);
        QSignalSpy suspended(model, &ModelLocator::suspendTimeChanged);
        QSignalSpy woken(model, &ModelLocator::wakeUpTimeChanged);
        quiz.platform().clock().advance(1000);
        model->resetGame();
        QCOMPARE(model->gameStartTime(), TestQuiz::START_TIME + 1000);
        QCOMPARE(game.count(), 1);
        model->startQuestion();
        model->startQuestion(); // the same instant: no change
        QCOMPARE(model->startTime(), TestQuiz::START_TIME + 1000);
        QCOMPARE(question.count(), 1);
        quiz.platform().clock().advance(2000);
        quiz.platform().lifecycle().reportDeactivated();
        QCOMPARE(model->suspendTime(), TestQuiz::START_TIME + 3000);
        QCOMPARE(suspended.count(), 1);
        quiz.platform().clock().advance(60000);
        quiz.platform().lifecycle().reportActivated();
        QCOMPARE(model->wakeUpTime(), TestQuiz::START_TIME + 63000);
        QCOMPARE(woken.count(), 1);
        // Waking moves the game's start on by the time spent away: 1000 + 60000 = 61000. The pause
        // is thus not counted as playing time.
        QCOMPARE(model->gameStartTime(), TestQuiz::START_TIME + 61000);
        QCOMPARE(game.count(), 2);
        model->stopGameClock();
        model->stopGameClock();
        QCOMPARE(model->gameStartTime(), 0);
        // Three changes in all: the reset, the shift on waking and the first stop. The second stop
        // finds 0 already there and announces nothing.
        QCOMPARE(game.count(), 3);
        QCOMPARE(model->startTime(), TestQuiz::START_TIME + 1000); // only a draw moves the question's clock
        QCOMPARE(question.count(), 1);
    }

    void levelNameFollowsTheQuestionNumber()
    {
        GameFixture quiz({1, 1, 1, 1, 1}, 15, "level1=Neuling\nlevel15=Allwissend\n");
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        QCOMPARE(model->getLevelName(), QStringLiteral("Neuling"));
        model->setQuestionNumber(15);
        QCOMPARE(model->getLevelName(), QStringLiteral("Allwissend"));
        model->setQuestionNumber(16);
        // No name is defined for question 16, and the result is a null string, which isNull()
        // tells apart from one that is merely empty.
        QVERIFY(model->getLevelName().isNull());
    }

    void soundsPlayOnlyWhileSoundIsOn()
    {
        GameFixture quiz;
        quiz.random().seed(42);
        // The cast is not checked at run time, so the fixture's platform must really supply a
        // SilentSoundPlayer.
        auto &sounds = static_cast<SilentSoundPlayer &>(quiz.platform().sounds());
        quiz.model().playClickSound();
        quiz.model().playPopSound();
        quiz.model().playClickSound();
        // The parentheses are needed: the preprocessor would otherwise split the braced list at
        // its commas into extra macro arguments.
        QCOMPARE(sounds.played(), (QStringList{"click", "pop", "click"}));
        quiz.model().setSoundOn(false);
        quiz.model().playClickSound();
        QCOMPARE(sounds.played().size(), 3);
    }

    void settersNotifyOnlyOnChange()
    {
        GameFixture quiz;
        quiz.random().seed(42);
        ModelLocator *model = &quiz.model();
        QSignalSpy names(model, &ModelLocator::usernameChanged);
        QSignalSpy numbers(model, &ModelLocator::questionNumberChanged);
        model->setUsername(QStringLiteral("Anna"));
        model->setUsername(QStringLiteral("Anna"));
        model->setQuestionNumber(1);
        QCOMPARE(names.count(), 1);
        // A new model already stands at question 1, so setting 1 again is no change.
        QCOMPARE(numbers.count(), 0);
    }

    void fixedHighscoreGroups()
    {
        GameFixture quiz;
        quiz.random().seed(42);
        const QList<HighscoreGroupRecord> groups = quiz.model().highscoreGroupsList();
        // The order is part of what is checked, since groups are addressed by index. Only the
        // first of the four can be played.
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups.at(0).title, QStringLiteral("Ewiger Highscore"));
        QCOMPARE(groups.at(1).title, QStringLiteral("Beste Spiele insgesamt"));
        QCOMPARE(groups.at(2).title, QStringLiteral("Beste Spiele der letzten 7d"));
        QVERIFY(groups.at(0).isPlayable);
        QCOMPARE(groups.at(3).title, QStringLiteral("Beste Spiele der letzten 24h"));
        QVERIFY(!groups.at(1).isPlayable && !groups.at(2).isPlayable && !groups.at(3).isPlayable);
    }
};

// Runs the tests with a QCoreApplication and so needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
