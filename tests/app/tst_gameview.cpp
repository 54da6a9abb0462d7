/*
 * Plays the quiz without drawing anything, by calling the game screen's handlers directly and
 * moving a simulated clock by exact milliseconds. Most tests build a GameFixture, seed its random
 * source, and then build a Game, which registers the screens, opens the first question and reaches
 * the current screen through the navigator. Results are read from the model's points and clocks,
 * the view's properties, the open pop-ups and the recorded sounds. The seed, and a special
 * catalogue where one is used from the start, must be in place before Game is constructed, because
 * its constructor already opens a question.
 */
#include "GameFixture.h"

#include "component/AlertMsg.h"
#include "component/BulletComponent.h"
#include "component/WrongPointer.h"
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "platform/SqlConnection.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"
#include "views/GameView.h"
#include "views/JokerDraws.h"
#include "views/ViewRegistration.h"
#include "views/WonView.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// A screen with no behaviour of its own. Exits from the game can land on it and be checked by
// name, while it starts no clock and opens no dialog that could disturb the counts in a test.
class StubView : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

// A game on the navigator: a first screen standing in for home, the game screens, and stand-ins for the
// screens a game leads to.
class Game
{
public:
    // Leaves a first question open and laid out. The fixture is held by reference and must outlive
    // the Game, so the tests declare it first and it is destroyed last.
    explicit Game(GameFixture &fixture)
        : quiz(fixture)
        , model(&fixture.model())
    {
        // The factories below run later, whenever the navigator needs a screen, so they capture
        // this local context by value; a reference would dangle once the constructor has returned.
        const ViewContext context = fixture.viewContext();
        registerViews(navigator, context);
        for (const char *name : {"FirstView", "SettingsView", "EnterNameView"})
            navigator.registerView(QLatin1String(name), QUrl(), [context] { return new StubView(context); });
        // The first screen stays at the bottom of the stack, so a depth of 1 means home, 2 the
        // opening question, and 3 one more question pushed over it.
        navigator.pushView("FirstView");
        // The model is reset and the question's clock started before the screen is pushed, so the
        // screen finds a running game when it opens.
        model->resetGame();
        model->startQuestion();
        navigator.pushView("GameView");
        frames();
    }
    // Lets the deferred layout steps run.
    void frames() { quiz.platform().clock().advance(0); }
    // Null as soon as a screen of another kind is on top, which is why the tests verify it before
    // use. Each question gets its own screen, so a pointer kept from here goes on meaning the old
    // question after the next one has come.
    GameView *game() const { return qobject_cast<GameView *>(navigator.activeView()); }
    WonView *won() const { return qobject_cast<WonView *>(navigator.activeView()); }
    // Uses game() without a null check, so it may be called only while a question is on top. The
    // same holds for wrong().
    int correct() const { return GameFixture::correctIndex(game()->question()); }
    // The box after the correct one, wrapping round: with the correct answer at 3 this gives 0.
    int wrong() const { return (correct() + 1) % 4; }
    // Plays one question to its end: the answer scores at once, 500 ms later the next screen
    // replaces this one, and frames() lays that one out so that it can be answered in turn. After
    // the last question the end screen is on top and game() returns null.
    void answerRight()
    {
        game()->onAnswer(correct());
        quiz.platform().clock().advance(500);
        frames();
    }
    // The cast is unchecked, so it relies on the fixture's platform supplying a SilentSoundPlayer.
    // Tests look at the last name in the list, which is the sound asked for most recently.
    QStringList played() const { return static_cast<SilentSoundPlayer &>(quiz.platform().sounds()).played(); }
    // The pop-ups open over the screens, of whatever kind.
    template<class T = QObject>
    QList<T *> popups() const
    {
        // Without a template argument the cast to QObject keeps each non-null entry; with
        // AlertMsg, for example, a cancel question that is open as well would be left out.
        QList<T *> found;
        for (QObject *popup : navigator.popups())
            if (auto *typed = qobject_cast<T *>(popup))
                found.append(typed);
        return found;
    }

    // A reference and a plain pointer: neither is owned here. The navigator is the one member the
    // Game owns, and it goes before the fixture whose services its screens use.
    GameFixture &quiz;
    ModelLocator *model;
    ViewNavigator navigator;
};

} // namespace

// Holds no state between tests, so they can run singly or in any order. A slot ending in _data
// fills the rows for the test of the same name, which then runs once per row.
class TestGameView : public QObject
{
    Q_OBJECT
private slots:

    // Ten questions bring 10500 points and fifteen bring 19500 when each is answered before its
    // first tick; the three unused jokers then add 30000.
    void aWonGameEndsOnTheEndScreenWithAllBonuses_data()
    {
        QTest::addColumn<int>("numberOfQuestions");
        QTest::newRow("15 questions") << 15;
        QTest::newRow("10 questions") << 10;
    }
    void aWonGameEndsOnTheEndScreenWithAllBonuses()
    {
        QFETCH(int, numberOfQuestions);
        GameFixture fixture({10, 10, 10, 10, 10}, numberOfQuestions);
        // Seeding comes before the Game, because the first question and the order of its answers
        // are already settled when the constructor returns.
        fixture.random().seed(7);
        Game game(fixture);
        int expected = 0;
        for (int q = 1; q <= numberOfQuestions; ++q) {
            QVERIFY(game.game());
            QCOMPARE(game.game()->questionNumber(), q);
            QVERIFY(game.game()->answersVisible());
            QCOMPARE(game.model->getPoints(), 500 + 100 * q); // the preset until the first tick
            expected += 500 + 100 * q;
            game.game()->onAnswer(game.correct());
            QCOMPARE(game.model->points(), expected);
            // The model moves to the next worth the moment the answer scores, even after the last
            // question: with 15 questions it ends at 2100 although no question 16 follows.
            QCOMPARE(game.model->getPoints(), 500 + 100 * (q + 1));
            QVERIFY(!game.game()->tapsEnabled());
            // The pause is pinned to the millisecond: at 499 ms the answered question is still
            // there, and at 500 ms the next one replaces it.
            fixture.platform().clock().advance(499);
            QCOMPARE(game.game()->questionNumber(), q);
            fixture.platform().clock().advance(1);
            // Without this the next round of the loop would find a question whose answers are not
            // yet visible.
            game.frames();
        }
        QVERIFY(game.won());
        // The end screen does not count on: the number stays at that of the last question.
        QCOMPARE(game.model->questionNumber(), numberOfQuestions);

        QStringList captions;
        // Connected before the clock moves, so that the first caption is not missed. Empty texts
        // are skipped, because the caption may be cleared between two bonuses. The end screen is
        // also the context object, so the connection ends with it.
        connect(game.won(), &WonView::pointsInfoChanged, game.won(), [&] {
            if (!game.won()->pointsInfo().isEmpty())
                captions << game.won()->pointsInfo();
        });
        // Longer than the whole bonus sequence, so the captions, the total and the closing sound
        // can be read together afterwards.
        fixture.platform().clock().advance(5000);
        QCOMPARE(captions, (QStringList{"+10000 Telefonjoker", "+10000 Alternativjoker", "+10000 50/50 Joker"}));
        QCOMPARE(game.model->points(), expected + 30000);
        // The sound's number goes with the number of bonuses paid: three here, and two in the next
        // test, where the telephone joker has been used.
        QCOMPARE(game.played().last(), "cheering3");
        QVERIFY(game.won()->newGameButtonVisible());
    }

    // Follows the bonus sequence step by step. A used joker keeps its place in the timing but pays
    // nothing: the first caption comes at 1000 ms, its count-up ends at 1250 ms, and the next
    // caption comes at 1750 ms.
    void bonusesKeepTheirOrderAndPauseWithOnlyTheTelephoneJokerUsed()
    {
        GameFixture fixture({10, 10, 10, 10, 10}, 10, "telefonJoker1=Deine Lehrerin\n");
        fixture.random().seed(7);
        Game game(fixture);
        game.game()->onJokerTel();
        // The joker's answer is closed before play goes on, since a question takes no answer while
        // a dialog lies over it.
        game.game()->jokerMsg()->onOkButton();
        for (int q = 1; q <= 10; ++q)
            game.answerRight();
        QVERIFY(game.won());
        const int total = game.model->points();
        fixture.platform().clock().advance(999);
        QCOMPARE(game.model->points(), total);            // the telephone step passes without a bonus
        QCOMPARE(game.won()->pointsInfo(), QString());
        fixture.platform().clock().advance(1);
        QCOMPARE(game.won()->pointsInfo(), "+10000 Alternativjoker");
        fixture.platform().clock().advance(125);
        // Half of the 250 ms have passed. At one step of 40 a millisecond that is about 5000
        // points, but the test asks only that the total lies strictly between the two ends, which
        // shows that it climbs and does not jump.
        QVERIFY(game.model->points() > total && game.model->points() < total + 10000);
        fixture.platform().clock().advance(125);
        QCOMPARE(game.model->points(), total + 10000);    // 250 steps of 40
        // The pause between the end of one count-up and the caption of the next bonus.
        fixture.platform().clock().advance(500);
        QCOMPARE(game.won()->pointsInfo(), "+10000 50/50 Joker");
        fixture.platform().clock().advance(2000);
        QCOMPARE(game.model->points(), total + 20000);
        QCOMPARE(game.played().last(), "cheering2");
    }

    // The worth of the open question is recomputed every 500 ms once the answers are shown.
    void theWorthTicksEveryHalfSecond()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        QVERIFY(game.game()->answersVisible());
        QCOMPARE(game.model->getPoints(), 600);
        fixture.platform().clock().advance(499);
        QCOMPARE(game.model->getPoints(), 600);
        fixture.platform().clock().advance(1);
        QCOMPARE(game.model->getPoints(), 580); // 0.5 s counts as a whole second
        // The clock now stands at 2500 ms, itself a tick, so the value is fresh: 600 less three
        // seconds at 20 points each is 540.
        fixture.platform().clock().advance(2000);
        QCOMPARE(game.model->getPoints(), 540); // 2.5 s: three seconds
    }

    // After a right answer the next question shows its full worth until its own first tick.
    void aRightAnswerPresetsTheNextQuestionsFullWorth_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("after10s"); // the worth of the question answered, 10 s after its draw
        QTest::addColumn<int>("preset");   // the next question's worth at 0 s
        QTest::newRow("question 1") << 1 << 400 << 700;
        QTest::newRow("question 7") << 7 << 1000 << 1300;
        QTest::newRow("question 14") << 14 << 1700 << 2000;
    }
    // Question 7 as an example: it starts at 500 + 700 = 1200, loses 10 times 20 in ten seconds
    // and scores 1000. The model then shows 500 + 800 = 1300 for question 8.
    void aRightAnswerPresetsTheNextQuestionsFullWorth()
    {
        QFETCH(int, question);
        QFETCH(int, after10s);
        QFETCH(int, preset);
        // Fifteen questions, because the last row answers question 14 and still needs a question
        // after it.
        GameFixture fixture({10, 10, 10, 10, 10}, 15);
        Game game(fixture);
        for (int q = 1; q < question; ++q)
            game.answerRight();
        QCOMPARE(game.game()->questionNumber(), question);
        // A multiple of the 500 ms tick, so the worth has just been recomputed when it is read.
        fixture.platform().clock().advance(10000);
        QCOMPARE(game.model->getPoints(), after10s);
        const int before = game.model->points();
        game.game()->onAnswer(game.correct());
        QCOMPARE(game.model->points(), before + after10s);
        QCOMPARE(game.model->getPoints(), preset);
        // The answered question would have ticked again within this pause. For question 7 that
        // tick would write 980 over the 1300 already shown, so the check below also proves that
        // its ticking has stopped.
        fixture.platform().clock().advance(500);
        game.frames();
        QCOMPARE(game.game()->questionNumber(), question + 1);
        QCOMPARE(game.model->getPoints(), preset);
    }

    // Whichever screen starts the next game, its clock starts then; the last game's start is gone.
    void aNewGameStartsTheGameClock_data()
    {
        QTest::addColumn<bool>("won");
        QTest::newRow("after a wrong answer") << false;
        QTest::newRow("after a won game") << true;
    }
    // Starts a second game from either of the two screens that offer one and compares the model's
    // game start with the simulated time of the tap.
    void aNewGameStartsTheGameClock()
    {
        QFETCH(bool, won);
        GameFixture fixture({10, 10, 10, 10, 10}, 10);
        Game game(fixture);
        const qint64 firstGameStart = game.model->gameStartTime();
        if (won) {
            for (int q = 1; q <= 10; ++q)
                game.answerRight();
            // The button for a new game is there once the bonus sequence is over, so the clock
            // runs past its end.
            fixture.platform().clock().advance(5000);
            QVERIFY(game.won() && game.won()->newGameButtonVisible());
        } else {
            fixture.platform().clock().advance(30000);
            game.game()->onAnswer(game.wrong());
            fixture.platform().clock().advance(2000);
        }
        // The clock stands still between calls, so the new game's start can be compared for
        // equality, with no tolerance.
        const qint64 newGameAt = fixture.platform().clock().now();
        // Guards the last comparison: if both times were equal, a start left over from the first
        // game would pass as the new one.
        QVERIFY(newGameAt > firstGameStart);
        if (won)
            game.won()->onNewGame();
        else
            game.game()->onNext();
        game.frames();
        QVERIFY(game.game());
        QCOMPARE(game.game()->questionNumber(), 1);
        QCOMPARE(game.model->gameStartTime(), newGameAt);
    }

    // Name entry needs two things: highscores switched on and at least one right answer before the
    // wrong one. If either is missing, the button offers a new game.
    void aWrongAnswerShowsTheWayOn_data()
    {
        QTest::addColumn<int>("rightAnswersBefore");
        QTest::addColumn<bool>("highscoreEnabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<GameView::WayOn>("wayOn");
        QTest::newRow("question 1 with highscores on") << 0 << true << "nochmal spielen" << GameView::WayOn::NewGame;
        QTest::newRow("later with highscores off") << 2 << false << "nochmal spielen" << GameView::WayOn::NewGame;
        QTest::newRow("later with highscores on") << 2 << true << "weiter" << GameView::WayOn::NameEntry;
    }
    // Checks the screen as it stands right after the wrong answer, then once the pane has faded
    // in, and last the screen that the button leads to.
    void aWrongAnswerShowsTheWayOn()
    {
        QFETCH(int, rightAnswersBefore);
        QFETCH(bool, highscoreEnabled);
        QFETCH(QString, label);
        QFETCH(GameView::WayOn, wayOn);
        GameFixture fixture({10, 10, 10, 10, 10}, 15, highscoreEnabled ? "highscoreEnabled=true\n" : "");
        fixture.random().seed(7);
        Game game(fixture);
        for (int i = 0; i < rightAnswersBefore; ++i)
            game.answerRight();
        QCOMPARE(game.game()->wayOn(), GameView::WayOn::None);
        QCOMPARE(game.game()->nextButtonLabel(), QString());
        const int correct = game.correct();
        const int wrong = game.wrong();
        game.game()->onAnswer(wrong);
        // Kept in a variable because onNext() puts another screen on top, and the test later
        // checks that the new question has a screen of its own.
        GameView *view = game.game();
        QVERIFY(view->gameEnded());
        QCOMPARE(view->letterColors()[wrong], QStringLiteral("#e2011a"));
        QCOMPARE(view->letterColors()[correct], QStringLiteral("#56ac25"));
        // After the end the tapped box and the correct one stay enabled, and the other two are
        // switched off.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(view->answerEnabled()[i], i == wrong || i == correct);
        QCOMPARE(view->wayOn(), wayOn);
        QCOMPARE(view->nextButtonLabel(), label);
        QVERIFY(view->singleNextButtonVisible()); // no hint: the button is there at once
        QVERIFY(view->glassPaneVisible());
        // The pane is there at once but fully transparent, and reaches 0.6 within two seconds.
        // Being visible and being seen are separate here, so a test of visibility says nothing
        // about the fade.
        QCOMPARE(view->glassPaneOpacity(), 0.0);
        fixture.platform().clock().advance(2000);
        QCOMPARE(view->glassPaneOpacity(), 0.6);
        QCOMPARE(game.played().last(), "wrong");

        view->onAnswer(correct); // no second answer
        QVERIFY(view->gameEnded());
        view->onNext();
        game.frames();
        if (wayOn == GameView::WayOn::NameEntry) {
            QCOMPARE(game.navigator.activeViewName(), "EnterNameView");
        } else {
            QVERIFY(game.game() && game.game() != view);
            QCOMPARE(game.game()->questionNumber(), 1);
            // A new game starts from zero, so the points of the right answers before the wrong one
            // are gone.
            QCOMPARE(game.model->points(), 0);
        }
    }

    // With a hint, the wrong pointer brings its own button for going on, so the screen's single
    // button stays away. The pointer's button follows only after two seconds.
    void aHintSlidesInAfterTwoSecondsWithItsLink()
    {
        GameFixture fixture({1, 1, 1, 1, 1});
        fixture.random().seed(7);
        // The catalogue has a single question for level 1, so the opening question is this one
        // whatever the seed.
        const QString catalogue = "id;frage;stufe;richtig;f1;f2;f3;hinweis\n"
                                  "1;Hauptstadt von Frankreich?;1;Paris;Lyon;Nizza;Lille;Paris liegt an der Seine. <a href=\"https://de.wikipedia.org/wiki/Paris\">Mehr</a>\n";
        QString full = catalogue;
        // Levels 2 to 5 get one plain question each. Both places marked %1 take the level, so
        // level 2 becomes "x;L2;2;R;W1;W2;W3;EMPTY".
        for (int level = 2; level <= 5; ++level)
            full += QString("x;L%1;%1;R;W1;W2;W3;EMPTY\n").arg(level);
        // This must happen before the Game is built, or the opening question would come from the
        // fixture's own catalogue. release() gives up the parsed catalogue without freeing it,
        // because the model goes on using it.
        fixture.model().setDict(QuestionCatalogueReader::parsePlain(full).catalogue.release());
        Game game(fixture);
        game.game()->onAnswer(game.wrong());
        WrongPointer *pointer = game.game()->wrongPointer();
        QVERIFY(pointer);
        QVERIFY(!game.game()->singleNextButtonVisible());
        QCOMPARE(pointer->hintButtonLabel(), "Paris liegt an der Seine. Mehr");
        QCOMPARE(pointer->link(), "https://de.wikipedia.org/wiki/Paris");
        QVERIFY(!pointer->nextButtonVisible());
        fixture.platform().clock().advance(2000);
        QVERIFY(pointer->nextButtonVisible());
        // This hint carries a link, so it takes its place in the layout as a button that can be
        // pressed, and the plain label takes no room.
        QVERIFY(pointer->hintButtonIncludeInLayout());
        QVERIFY(!pointer->hintLabelIncludeInLayout());
        pointer->onHintButton();
        QCOMPARE(static_cast<RecordingUrlOpener &>(fixture.platform().urls()).opened(), QList<QUrl>{QUrl("https://de.wikipedia.org/wiki/Paris")});
    }

    // The shown text and the link are found separately. Without an href the markup stays as it is,
    // bold tags included; an href outside an anchor still gives a link while the text stays whole.
    // With two anchors both are stripped from the text, but the first target wins.
    void hintLinks_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("link");
        QTest::newRow("quoted link inside text") << "Vorher <a href='http://x.de/a'>dort</a> nachher" << "Vorher dort nachher" << "http://x.de/a";
        QTest::newRow("unquoted href ends at blank") << "Siehe <a href=http://x.de/b target=_blank>hier</a>" << "Siehe hier" << "http://x.de/b";
        QTest::newRow("two anchors, first target") << "<a href=\"http://1.de\">eins</a> und <a href=\"http://2.de\">zwei</a>" << "eins und zwei" << "http://1.de";
        QTest::newRow("no href keeps the markup") << "Nur <b>Text</b>" << "Nur <b>Text</b>" << QString();
        QTest::newRow("href without anchor element") << "Quelle: href=http://x.de/c" << "Quelle: href=http://x.de/c" << "http://x.de/c";
    }
    void hintLinks()
    {
        QFETCH(QString, hint);
        QFETCH(QString, shown);
        QFETCH(QString, link);
        // The parser is static and works on the text alone, so these rows need neither a fixture
        // nor a game.
        const WrongPointer::Hint parsed = WrongPointer::parseHint(hint);
        QCOMPARE(parsed.shown, shown);
        QCOMPARE(parsed.link, link);
    }

    // Asks three times: the first dialog is replaced by a second, the second is refused, and the
    // third is confirmed. Refusing must take the pane away with the dialog, or the question would
    // stay covered.
    void cancellingAskesFirstAndLeavesNoClock()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        game.game()->onBackButton();
        ConfirmMsg *first = game.game()->confirmMsg();
        QVERIFY(first && first->isOpen());
        QCOMPARE(first->title(), "Beenden");
        QCOMPARE(first->message(), "Möchten Sie das Spiel wirklich abbrechen?");
        QCOMPARE(first->okLabel(), "Ja");
        QCOMPARE(first->cancelLabel(), "Nein");
        game.game()->onBackButton(); // again: a fresh dialog
        QVERIFY(game.game()->confirmMsg() && game.game()->confirmMsg() != first);
        game.game()->confirmMsg()->onCancelButton();
        QVERIFY(!game.game()->confirmMsg());
        QVERIFY(!game.game()->glassPaneVisible());
        game.game()->onBackButton();
        game.game()->confirmMsg()->onOkButton();
        // Confirming removes the question and leaves just the first screen. The game start of 0 in
        // the model then stands for no game in progress.
        QCOMPARE(game.navigator.depth(), 1);
        QCOMPARE(game.model->gameStartTime(), 0);
    }

    // The game is already over, so there is nothing to lose and no dialog is asked for; compare
    // the running game above, where the same button opens one.
    void backAfterAWrongAnswerGoesHomeAtOnce()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        game.game()->onAnswer(game.wrong());
        game.game()->onBackButton();
        QCOMPARE(game.navigator.depth(), 1);
    }

    // The question and the order of its answers survive the trip, but what the 50:50 joker removed
    // does not: four answers are on offer again while the joker stays used up.
    void theSettingsRoundTripShowsTheSameQuestionAfresh()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        Question *question = game.game()->question();
        // Copied before the joker and the trip, so that a reshuffle of the same question on the
        // way back would show.
        const QString order = question->displayOrder();
        game.game()->onJokerFiftyFifty();
        QCOMPARE(game.game()->answerEnabled().count(false), 2);
        game.game()->onSettings();
        QCOMPARE(game.navigator.activeViewName(), "SettingsView");
        game.navigator.popView();
        game.frames();
        QCOMPARE(game.game()->question(), question);
        QCOMPARE(question->displayOrder(), order);
        QCOMPARE(game.game()->answerEnabled().count(false), 0);
        QVERIFY(!game.model->fiftyFiftyJokerVisible());
    }

    // A single draw could spare the correct answer by luck, so a hundred draws are made from one
    // seed, which keeps a failure repeatable.
    void fiftyFiftyNeverRemovesTheCorrectAnswer()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        for (int round = 0; round < 100; ++round) {
            // Each round uses the joker up, so it is put back first, and a fresh screen is pushed
            // so that four answers are on offer again.
            game.model->setFiftyFiftyJokerVisible(true);
            game.navigator.pushView("GameView");
            game.frames();
            const int correct = game.correct();
            game.game()->onJokerFiftyFifty();
            QVERIFY(game.game()->answerEnabled()[correct]);
            QCOMPARE(game.game()->answerEnabled().count(false), 2);
        }
        QCOMPARE(game.played().last(), "whip");
    }

    void telephoneJokerTexts()
    {
        GameFixture fixture({10, 10, 10, 10, 10}, 15,
                            "telefonJoker1=Deine Lehrerin\ntelefonJoker2=Dein Onkel\ntelefonJoker3=Deine Freundin\ntelefonJoker4=Dein Nachbar\n");
        fixture.random().seed(7);
        Game game(fixture);
        // Anchored at both ends, so stray text around the sentence fails as well. The second group
        // catches the letter named, and its place in "ABCD" is the index of the answer box.
        const QRegularExpression form("^(Deine Lehrerin weiß, dass|Dein Onkel ist sich sicher, dass|Deine Freundin tippt, dass|"
                                      "Dein Nachbar glaubt, dass) Antwort ([ABCD]) richtig ist\\.$");
        for (int round = 0; round < 60; ++round) {
            // Both jokers are given back, because 50:50 comes first in each round and limits what
            // the telephone joker may name.
            game.model->setTelJokerVisible(true);
            game.model->setFiftyFiftyJokerVisible(true);
            game.navigator.pushView("GameView");
            game.frames();
            game.game()->onJokerFiftyFifty();
            // Taken after 50:50 and before the call, so it holds the two answers that the
            // suggestion may choose from.
            const QList<bool> offered = game.game()->answerEnabled();
            game.game()->onJokerTel();
            QVERIFY(game.game()->jokerMsg());
            QCOMPARE(game.game()->jokerMsg()->title(), "Antwort");
            const auto match = form.match(game.game()->jokerMsg()->message());
            QVERIFY2(match.hasMatch(), qPrintable(game.game()->jokerMsg()->message()));
            // After 50:50 on this question a suggestion only ever names an answer still on offer.
            QVERIFY(offered[QString("ABCD").indexOf(match.captured(2))]);
            // The dialog is closed before the next round pushes another question.
            game.game()->jokerMsg()->onOkButton();
            QVERIFY(!game.game()->jokerMsg());
        }
    }

    // The alternative takes the place of the open question in the game: same number, same level
    // name and the same start time, so the seconds already spent still count against its worth.
    void theAlternativeQuestionKeepsNumberStepAndClock()
    {
        GameFixture fixture({10, 10, 10, 10, 10}, 15, "level1=Neuling\n");
        fixture.random().seed(7);
        Game game(fixture);
        Question *before = game.game()->question();
        const qint64 startTime = game.model->startTime();
        // Three seconds pass first; otherwise a start time set anew by the joker could not be told
        // from one that was kept.
        fixture.platform().clock().advance(3000);
        game.game()->onJokerAlternative();
        game.frames();
        QVERIFY(game.game()->question() != before);
        QCOMPARE(game.game()->questionNumber(), 1);
        QCOMPARE(game.game()->levelName(), "Neuling");
        QCOMPARE(game.model->startTime(), startTime);
        QVERIFY(!game.model->alternJokerVisible());
        game.game()->onJokerAlternative(); // used up
        // Home, the first question and its alternative make three. A second use that still worked
        // would push a fourth screen.
        QCOMPARE(game.navigator.depth(), 3);
    }

    // Leaving the end screen at any moment of the bonus sequence adds what is still due at once; the screen
    // shown again adds nothing, and nothing of the sequence reaches the screens that replaced it.
    void leavingDuringTheBonusSequenceAddsTheRestAtOnce_data()
    {
        // The moments fit count-ups of 250 ms that begin at 500, 1250 and 2000 ms, with 500 ms
        // between them: 600, 1400 and 2100 fall inside a count-up, and 1000 in the pause after the
        // first.
        QTest::addColumn<int>("leaveAfter");
        QTest::newRow("before the first tick") << 0;
        QTest::newRow("during the telephone count-up") << 600;
        QTest::newRow("in the pause after it") << 1000;
        QTest::newRow("during the alternative count-up") << 1400;
        QTest::newRow("during the last count-up") << 2100;
        QTest::newRow("after the sequence") << 4000;
    }
    // Whatever part of the bonuses has been paid when the screen is left, the total must come to
    // the same sum: nothing lost and nothing paid twice.
    void leavingDuringTheBonusSequenceAddsTheRestAtOnce()
    {
        QFETCH(int, leaveAfter);
        GameFixture fixture({10, 10, 10, 10, 10}, 10);
        fixture.random().seed(7);
        Game game(fixture);
        for (int q = 1; q <= 10; ++q)
            game.answerRight();
        QVERIFY(game.won());
        // No joker has been used, so three bonuses of 10000 are due. The sum is fixed before the
        // clock moves, which makes it the same for each row.
        const int final = game.model->points() + 30000;
        fixture.platform().clock().advance(leaveAfter);
        game.won()->onAbout();
        QCOMPARE(game.navigator.activeViewName(), "AboutView");
        QCOMPARE(game.model->points(), final);
        // Tells the navigator that the change of screens is over, so that it need not keep the old
        // end screen for its drawing any longer.
        game.navigator.transitionFinished();
        game.navigator.pushView("ImpressumView"); // the end screen is freed now
        // Time enough for the rest of the sequence to run, had any of its steps outlived the
        // screen.
        fixture.platform().clock().advance(5000);
        QCOMPARE(game.model->points(), final);

        // Back over two screens to the end screen, which must show itself as finished at once: no
        // caption, and the button for a new game without a wait.
        game.navigator.popView();
        game.navigator.popView();
        QVERIFY(game.won());
        QCOMPARE(game.won()->pointsInfo(), QString());
        QVERIFY(game.won()->newGameButtonVisible());
        // The fixture is built without the highscore setting, so the end screen offers no way to a
        // highscore.
        QVERIFY(!game.won()->highscoreButtonVisible());
        fixture.platform().clock().advance(5000);
        QCOMPARE(game.model->points(), final);
        QCOMPARE(game.won()->pointsInfo(), QString());
    }

    // Whatever closes a dialog of the game screen leaves the question playable: the pane goes with it.
    void everyWayOfClosingADialogLeavesTheQuestionPlayable_data()
    {
        QTest::addColumn<bool>("joker");
        QTest::addColumn<QString>("way");
        QTest::newRow("Beenden, close control") << false << "close";
        QTest::newRow("Beenden, Nein") << false << "button";
        QTest::newRow("telephone answer, close control") << true << "close";
        QTest::newRow("telephone answer, OK") << true << "button";
        QTest::newRow("telephone answer, back key") << true << "back";
    }
    // Opens one of the two dialogs, closes it in the row's way and then proves the question
    // playable by scoring with it; the flags alone would not show that an answer still counts.
    void everyWayOfClosingADialogLeavesTheQuestionPlayable()
    {
        QFETCH(bool, joker);
        QFETCH(QString, way);
        GameFixture fixture({10, 10, 10, 10, 10}, 15, "telefonJoker1=Deine Lehrerin\n");
        fixture.random().seed(7);
        Game game(fixture);
        GameView *view = game.game();
        joker ? view->onJokerTel() : view->onBackButton();
        // The two dialogs are of different classes, and the conditional needs one common type, so
        // the first branch is cast to their base and the second converts by itself.
        AbstractMsg *dialog = joker ? static_cast<AbstractMsg *>(view->jokerMsg()) : view->confirmMsg();
        QVERIFY(dialog && dialog->isOpen());
        QVERIFY(view->glassPaneVisible());
        QCOMPARE(view->glassPaneOpacity(), 0.6);
        if (way == "close") {
            dialog->onCloseControl();
        } else if (way == "button") {
            // The button that leaves the game running differs: OK for the telephone answer but
            // "Nein" for the cancel question, whose OK would end the game.
            joker ? dialog->onOkButton() : dialog->onCancelButton();
        } else {
            game.navigator.backKeyPressed(); // the answer goes, the question to cancel comes
            QVERIFY(!view->jokerMsg());
            QVERIFY(view->confirmMsg());
            view->confirmMsg()->onCloseControl();
        }
        QVERIFY(!view->jokerMsg());
        QVERIFY(!view->confirmMsg());
        QVERIFY(game.popups().isEmpty());
        QVERIFY(!view->glassPaneVisible());
        QVERIFY(view->tapsEnabled());
        const int total = game.model->points();
        view->onAnswer(game.correct());
        QVERIFY(game.model->points() > total);
    }

    // Each answer box has one state after an answer or a joker; the spoken name of a box follows it.
    // The boxes are named by their part: the correct one, the one tapped (when wrong), and the rest.
    void answerStatesAfterAnAnswerOrAJoker_data()
    {
        using S = GameView::AnswerState;
        // The action is read from both ends: a leading "fifty" uses the joker first, and a closing
        // "right" or "wrong" answers afterwards. "fifty right" does both, and "none" does neither.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("correctState");
        QTest::addColumn<int>("tappedState"); // -1: no wrong answer was tapped
        QTest::addColumn<QList<int>>("others"); // the remaining boxes, sorted
        QTest::addColumn<QString>("correctVerdict");
        QTest::newRow("open") << "none" << int(S::Open) << -1 << QList<int>{int(S::Open), int(S::Open), int(S::Open)} << "";
        QTest::newRow("right") << "right" << int(S::Right) << -1 << QList<int>{int(S::Dimmed), int(S::Dimmed), int(S::Dimmed)} << ", richtig";
        QTest::newRow("wrong") << "wrong" << int(S::RightRevealed) << int(S::Wrong) << QList<int>{int(S::Dimmed), int(S::Dimmed)} << ", richtig";
        // The joker takes away two wrong answers for good: in the two rows that follow they stay
        // Removed after the answer and do not turn Dimmed like a wrong box that was still open.
        QTest::newRow("50:50") << "fifty" << int(S::Open) << -1 << QList<int>{int(S::Open), int(S::Removed), int(S::Removed)} << "";
        QTest::newRow("50:50, then right") << "fifty right" << int(S::Right) << -1
                                           << QList<int>{int(S::Removed), int(S::Removed), int(S::Dimmed)} << ", richtig";
        QTest::newRow("50:50, then wrong") << "fifty wrong" << int(S::RightRevealed) << int(S::Wrong)
                                           << QList<int>{int(S::Removed), int(S::Removed)} << ", richtig";
    }
    void answerStatesAfterAnAnswerOrAJoker()
    {
        QFETCH(QString, action);
        QFETCH(int, correctState);
        QFETCH(int, tappedState);
        QFETCH(QList<int>, others);
        QFETCH(QString, correctVerdict);
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        GameView *view = game.game();
        const int correct = game.correct();
        if (action.startsWith("fifty"))
            view->onJokerFiftyFifty();
        int tapped = -1;
        if (action.endsWith("right")) {
            view->onAnswer(correct);
        } else if (action.endsWith("wrong")) {
            // Takes the first wrong box that is still open. After 50:50 just one is left, and a
            // fixed choice such as wrong() might hit a removed one.
            for (int i = 0; i < 4 && tapped < 0; ++i)
                if (i != correct && view->answerStates()[i] == GameView::AnswerState::Open)
                    tapped = i;
            view->onAnswer(tapped);
        }
        const QList<GameView::AnswerState> states = view->answerStates();
        QCOMPARE(int(states[correct]), correctState);
        if (tapped >= 0)
            QCOMPARE(int(states[tapped]), tappedState);
        QList<int> rest;
        for (int i = 0; i < 4; ++i)
            if (i != correct && i != tapped)
                rest << int(states[i]);
        // Which boxes are removed depends on the draw, so the rest is compared without regard to
        // position; sorting by the enum's values gives both sides one order.
        std::sort(rest.begin(), rest.end());
        QCOMPARE(rest, others);

        const QString letters = "ABCD";
        // The spoken name keeps its letter and text, and the verdict is added at the end: "Antwort
        // C: R" becomes "Antwort C: R, richtig" when the correct box is the third.
        QCOMPARE(view->answerNames()[correct], QString("Antwort %1: R").arg(letters[correct]) + correctVerdict);
        if (tapped >= 0) {
            QCOMPARE(view->answerNames()[tapped], QString("Antwort %1: %2, falsch").arg(letters[tapped], view->answerTexts()[tapped]));
            QCOMPARE(view->letterColors()[tapped], "#e2011a");
        }
        // The letter gets its green together with the verdict, whether the correct box was tapped
        // or only revealed. While the question is open it has no colour of its own.
        QCOMPARE(view->letterColors()[correct], correctVerdict.isEmpty() ? "" : "#56ac25");
    }

    // A to D and 1 to 4 answer the open question; Enter, Return and Space press the control that has the
    // focus. A key counts only where a tap would: not in the pause, not under a dialog, not after the end.
    void keysAnswerOnlyWhereATapWould_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focused");
        // Whether the screen claims the key, which is not the same as acting on it. In the pause
        // or under a dialog an answer letter is claimed and does nothing; Enter without a focused
        // control and keys with no meaning here are left to others.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("heard"); // "right", "wrong", "fifty", "asked" or "nothing"
        const int none = int(GameView::Control::NoControl);
        QTest::newRow("letter of the right answer") << "" << -1 << none << true << "right";
        QTest::newRow("digit of the right answer") << "" << -2 << none << true << "right";
        QTest::newRow("letter of a wrong answer") << "" << -3 << none << true << "wrong";
        QTest::newRow("Space on the right answer") << "" << int(Qt::Key_Space) << -2 << true << "right";
        QTest::newRow("Enter on the 50:50 joker") << "" << int(Qt::Key_Enter) << int(GameView::Control::FiftyFifty) << true << "fifty";
        QTest::newRow("Return on the back button") << "" << int(Qt::Key_Return) << int(GameView::Control::Back) << true << "asked";
        QTest::newRow("Enter without focus") << "" << int(Qt::Key_Enter) << none << false << "nothing";
        QTest::newRow("another key") << "" << int(Qt::Key_E) << none << false << "nothing";
        QTest::newRow("in the pause") << "right" << -1 << none << true << "nothing";
        QTest::newRow("under the cancel question") << "back" << -1 << none << true << "nothing";
        QTest::newRow("under the telephone answer") << "telephone" << -1 << none << true << "nothing";
        // The joker has the focus but lies under a dialog: the key is taken, yet the joker must
        // not be spent.
        QTest::newRow("Space under the telephone answer") << "telephone" << int(Qt::Key_Space) << int(GameView::Control::FiftyFifty) << true << "nothing";
        QTest::newRow("after a wrong answer") << "wrong" << -1 << none << true << "nothing";
        QTest::newRow("on a screen that has left") << "left" << -1 << none << true << "nothing";
    }
    void keysAnswerOnlyWhereATapWould()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, focused);
        QFETCH(bool, taken);
        QFETCH(QString, heard);
        GameFixture fixture({10, 10, 10, 10, 10}, 15, "telefonJoker1=Deine Lehrerin\n");
        fixture.random().seed(7);
        Game game(fixture);
        GameView *view = game.game();
        // Read before the preparing step, because in the "left" row the question is no longer on
        // top afterwards and correct() would find no game screen.
        const int correct = game.correct();
        if (before == "right")
            view->onAnswer(correct);
        else if (before == "wrong")
            view->onAnswer(game.wrong());
        else if (before == "back")
            view->onBackButton();
        else if (before == "telephone")
            view->onJokerTel();
        else if (before == "left")
            view->onSettings(); // the navigator keeps the screen until its drawing is gone
        // The state is noted after the preparing step, so that what it did itself, such as the
        // points of the first answer or the dialog it opened, is not put down to the key.
        const int points = game.model->points();
        const bool wasEnded = view->gameEnded();
        const qsizetype popups = game.popups().size();
        // -1: the letter of the right answer, -2: its digit, -3: the letter of a wrong one; a focus of -2 is
        // the right answer's box.
        if (key == -1 || key == -2)
            key = (key == -1 ? Qt::Key_A : Qt::Key_1) + correct;
        else if (key == -3)
            key = Qt::Key_A + game.wrong();
        // Controls 0 to 3 are the answer boxes, so the index of the right answer can be used as a
        // control directly.
        if (focused == -2)
            focused = correct;

        QCOMPARE(view->keyPressed(key, GameView::Control(focused)), taken);
        // The effect is worked out from what changed. None of the preparing steps uses the 50:50
        // joker, so if it is gone here, the key has used it.
        QString did = "nothing";
        if (game.model->points() > points)
            did = "right";
        else if (view->gameEnded() && !wasEnded)
            did = "wrong";
        else if (!game.model->fiftyFiftyJokerVisible())
            did = "fifty";
        else if (game.popups().size() > popups)
            did = "asked";
        QCOMPARE(did, heard);
    }

    // From one question to the next, to the alternative question and to a new game the screens change in a
    // 20 ms fade; to the end screen and the settings in the usual 300 ms.
    void theFadeBetweenQuestionsIsQuick_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("fadeMs");
        QTest::newRow("next question") << "right" << "GameView" << 20;
        QTest::newRow("alternative question") << "alternative" << "GameView" << 20;
        QTest::newRow("nochmal spielen") << "again" << "GameView" << 20;
        QTest::newRow("settings") << "settings" << "SettingsView" << 300;
        QTest::newRow("game won") << "won" << "WonView" << 300;
    }
    // Reads the duration that the navigator has chosen for its latest change of screens, reached
    // in the way the row names.
    void theFadeBetweenQuestionsIsQuick()
    {
        QFETCH(QString, way);
        QFETCH(QString, screen);
        QFETCH(int, fadeMs);
        GameFixture fixture({10, 10, 10, 10, 10}, 10);
        fixture.random().seed(7);
        Game game(fixture);
        if (way == "right") {
            game.answerRight();
        } else if (way == "alternative") {
            game.game()->onJokerAlternative();
            game.frames();
        } else if (way == "again") {
            game.game()->onAnswer(game.wrong());
            game.game()->onNext();
            game.frames();
        } else if (way == "settings") {
            game.game()->onSettings();
        } else {
            for (int q = 1; q <= 10; ++q)
                game.answerRight();
        }
        QCOMPARE(game.navigator.activeViewName(), screen);
        QCOMPARE(game.navigator.fadeDuration(), fadeMs);
        // The short fade is for going from one question to another. A question that comes back
        // from the settings gets the usual 300 ms, although a game screen appears here too.
        if (way == "settings") {
            game.navigator.popView();
            QCOMPARE(game.navigator.fadeDuration(), 300);
        }
    }

    // The back key in the 500 ms after a right answer asks nothing; the next question comes without a
    // dialog over it.
    void theBackKeyInThePauseAfterARightAnswerAsksNothing()
    {
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        game.game()->onAnswer(game.correct());
        // In the middle of the 500 ms pause. The 300 ms below complete it, so the next question
        // arrives just as it would have without the key.
        fixture.platform().clock().advance(200);
        game.navigator.backKeyPressed();
        QVERIFY(game.popups().isEmpty());
        fixture.platform().clock().advance(300);
        game.frames();
        QCOMPARE(game.game()->questionNumber(), 2);
        QVERIFY(game.popups().isEmpty());
        QVERIFY(!game.game()->glassPaneVisible());
    }

    // A screen that leaves the stack takes its dialogs with it, whatever replaces it.
    void aLeavingGameScreenClosesItsDialogs_data()
    {
        QTest::addColumn<bool>("joker");
        QTest::newRow("Beenden") << false;
        QTest::newRow("telephone answer") << true;
    }
    // Opens a dialog, lets another screen take over, and checks both at once and long afterwards
    // that no pop-up is open.
    void aLeavingGameScreenClosesItsDialogs()
    {
        QFETCH(bool, joker);
        GameFixture fixture;
        fixture.random().seed(7);
        Game game(fixture);
        GameView *view = game.game();
        joker ? view->onJokerTel() : view->onBackButton();
        QCOMPARE(game.popups().size(), 1);
        // An invitation link arriving now opens its screen over the game.
        game.navigator.pushView("EnterNameView");
        QVERIFY(game.popups().isEmpty());
        QVERIFY(!game.navigator.modalPopupOpen());
        // No event loop is running here, so objects waiting for deleteLater() are freed only when
        // these events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        game.navigator.transitionFinished();
        // A further change of screens and ten seconds of clock give anything left over from the
        // old screen the chance to bring a dialog back.
        game.navigator.pushView("SettingsView");
        fixture.platform().clock().advance(10000);
        QVERIFY(game.popups().isEmpty());
    }

    // A game that cannot be played is never started: the player reads why on the first screen.
    void aBrokenGameIsNeverStarted_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("message");
        QTest::newRow("next question of an empty level") << "next" << "Keine Fragen der Stufe 2 im Fragenkatalog!";
        QTest::newRow("nochmal spielen") << "again" << "Keine Fragen der Stufe 1 im Fragenkatalog!";
        QTest::newRow("new game on the end screen") << "won" << "Keine Fragen der Stufe 1 im Fragenkatalog!";
        QTest::newRow("alternative question") << "alternative" << "Keine Fragen der Stufe 1 im Fragenkatalog!";
    }
    // Breaks the catalogue at a different point of the game in each row and expects the same end:
    // the first screen, alone on the stack, with one alert that names the empty level.
    void aBrokenGameIsNeverStarted()
    {
        QFETCH(QString, way);
        QFETCH(QString, message);
        // For "next" level 2 is empty from the start. In a game of ten the first three questions
        // are of level 1, so the game opens normally and fails on the way to question 4.
        GameFixture fixture({10, way == "next" ? 0 : 10, 10, 10, 10}, 10);
        fixture.random().seed(7);
        Game game(fixture);
        // A catalogue that lost its first levels (a content update in between).
        const auto dropFirstLevel = [&] {
            QString catalogue = QStringLiteral("id;frage;stufe;richtig;f1;f2;f3;hinweis\n");
            for (int level = 3; level <= 5; ++level)
                catalogue += QStringLiteral("x;L%1;%1;R;W1;W2;W3;EMPTY\n").arg(level);
            fixture.model().setDict(QuestionCatalogueReader::parsePlain(catalogue).catalogue.release());
        };
        int total = 0;
        if (way == "next") {
            for (int q = 1; q <= 3; ++q)
                game.answerRight();
            total = game.model->points();
        } else if (way == "again") {
            game.game()->onAnswer(game.wrong());
            dropFirstLevel();
            game.game()->onNext();
        } else if (way == "won") {
            for (int q = 1; q <= 10; ++q)
                game.answerRight();
            // Waits out the bonus sequence, because the new game is started from the button that
            // appears after it.
            fixture.platform().clock().advance(5000);
            QVERIFY(game.won()->newGameButtonVisible());
            dropFirstLevel();
            game.won()->onNewGame();
        } else {
            dropFirstLevel();
            game.game()->onJokerAlternative();
        }
        game.frames();
        QCOMPARE(game.navigator.activeViewName(), "FirstView");
        QCOMPARE(game.navigator.depth(), 1);
        if (way == "next")
            QCOMPARE(game.model->points(), total); // the last question did not score twice
        const QList<AlertMsg *> alerts = game.popups<AlertMsg>();
        // Exactly one: a second alert for the same failure would lie over the first and have to be
        // closed as well.
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->message(), message);
        QCOMPARE(alerts.first()->okLabel(), "OK");
        QVERIFY(game.navigator.modalPopupOpen());
        alerts.first()->onOkButton();
        QVERIFY(game.popups().isEmpty());
    }

    // After a wrong answer that leads to name entry, the player's record in the local database says
    // whether they are registered for the competition.
    void theCompetitionCheckAfterAWrongAnswer_data()
    {
        // The flag is set only when four things come together: points above 0, highscores on, a
        // record for the player's uid, and a registration in that record. Each row after the first
        // takes one of them away.
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("recordUid");
        QTest::addColumn<int>("rightAnswersBefore");
        QTest::addColumn<bool>("highscoreEnabled");
        QTest::addColumn<bool>("flag");
        QTest::newRow("registered") << true << "uid-7" << 2 << true << true;
        QTest::newRow("record without registration") << false << "uid-7" << 2 << true << false;
        QTest::newRow("no record for the uid") << true << "uid-8" << 2 << true << false;
        QTest::newRow("total 0: no check") << true << "uid-7" << 0 << true << false;
        QTest::newRow("highscores off: no check") << true << "uid-7" << 2 << false << false;
    }
    // The database work runs on its own, so the test waits for the connection to be idle at three
    // points: after opening, after writing, and after the answer that starts the check.
    void theCompetitionCheckAfterAWrongAnswer()
    {
        QFETCH(bool, registered);
        QFETCH(QString, recordUid);
        QFETCH(int, rightAnswersBefore);
        QFETCH(bool, highscoreEnabled);
        GameFixture fixture({10, 10, 10, 10, 10}, 15, highscoreEnabled ? "highscoreEnabled=true\n" : "");
        fixture.random().seed(7);
        fixture.installShippedDatabase();
        PropertyFileLoader *loader = PropertyFileLoader::getInstance();
        // Set by the callback once the database is open. The lambda refers to this local variable,
        // which is sound because the wait below comes before the end of the test.
        bool opened = false;
        loader->openDatabase([&] { opened = true; });
        loader->dbConnection()->waitForIdle();
        QVERIFY(opened);
        loader->database()->saveUid(recordUid, "Anna");
        if (registered)
            loader->database()->updateRegisteredForCompetition(recordUid);
        // The record must be written before the game asks for it; otherwise a registered player
        // could be missed merely because of timing.
        loader->dbConnection()->waitForIdle();
        // The player is always uid-7, while the record may belong to uid-8, which gives the row
        // without a matching record.
        fixture.model().setUid("uid-7");
        // Shows that the flag starts out false, so that a true at the end can come only from the
        // check.
        QVERIFY(!fixture.model().alreadyRegisteredForCompetiton());

        Game game(fixture);
        for (int i = 0; i < rightAnswersBefore; ++i)
            game.answerRight();
        game.game()->onAnswer(game.wrong());
        loader->dbConnection()->waitForIdle();
        // Compares with the row's "flag" column, which QTEST fetches itself; that is why it is not
        // fetched above.
        QTEST(fixture.model().alreadyRegisteredForCompetiton(), "flag");
    }

    // The people of the telephone joker and their certainty: the person drawn with p names the right
    // answer exactly when the draw r (0 to 10) is below the person's certainty.
    void telephoneJokerCertainty()
    {
        struct Person {
            const char *key;
            const char *text;
            int certainty;
            const char *phrase;
        };
        // The order matters: the position is the number drawn for the person, so 0 is the
        // neighbour and 3 the friend. With certainty 6 the neighbour is right for draws 0 to 5 and
        // wrong for 6 to 10.
        const Person people[] = {{"telefonJoker4", "Dein Nachbar", 6, "glaubt, dass"},
                                 {"telefonJoker1", "Deine Lehrerin", 9, "weiß, dass"},
                                 {"telefonJoker2", "Dein Onkel", 8, "ist sich sicher, dass"},
                                 {"telefonJoker3", "Deine Freundin", 7, "tippt, dass"}};
        GameFixture fixture({10, 10, 10, 10, 10}, 15,
                            "telefonJoker1=Deine Lehrerin\ntelefonJoker2=Dein Onkel\ntelefonJoker3=Deine Freundin\ntelefonJoker4=Dein Nachbar\n");
        fixture.random().seed(7);
        QSet<int> seen;
        // Tries seeds until each of the 4 times 11 combinations has come up. The limit of 3000
        // ends the search if some never appear, and the count at the end then fails.
        for (quint32 seed = 1; seed < 3000 && seen.size() < 44; ++seed) {
            fixture.random().seed(seed);
            // The two draws are looked at first, then the same seed is set again so that the joker
            // meets the same numbers. This also fixes the order inside the joker: the person
            // first, the certainty second.
            const int p = fixture.random().draw(3);
            const int r = fixture.random().draw(10);
            fixture.random().seed(seed);
            const JokerDraws::TelephoneAnswer answer = JokerDraws::telephone(fixture.loader(), fixture.random(), QChar('B'), QString());
            const Person &person = people[p];
            QCOMPARE(answer.person, QString::fromLatin1(person.key));
            const QString start = QString::fromUtf8(person.text) + " " + QString::fromUtf8(person.phrase) + " Antwort ";
            QVERIFY2(answer.message.startsWith(start), qPrintable(answer.message));
            const bool right = answer.message == start + "B richtig ist.";
            QVERIFY2(right == (r < person.certainty), qPrintable(QString("p %1, r %2: %3").arg(p).arg(r).arg(answer.message)));
            // A separate number for each pair, from 0 for person 0 with draw 0 up to 3 * 11 + 10 =
            // 43.
            seen.insert(p * 11 + r);
        }
        QCOMPARE(seen.size(), 44); // every person with every r
    }

    // With 15 questions the marks stand 13 apart: 16 + 14 * 13 = 198 for the last. In the rows for
    // a last question the second ellipse lies 3 further right and the final dot 4 further than the
    // first ellipse.
    void progressBullets_data()
    {
        QTest::addColumn<int>("numberOfQuestions");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("ellipse1");
        QTest::addColumn<int>("ellipse2");
        QTest::addColumn<int>("lastDot");
        QTest::newRow("15, first") << 15 << 0 << 16 << 19 << 202;
        QTest::newRow("15, last") << 15 << 14 << 198 << 201 << 202;
        QTest::newRow("10, last") << 10 << 9 << 205 << 208 << 209;
    }
    void progressBullets()
    {
        QFETCH(int, numberOfQuestions);
        QFETCH(int, index);
        QFETCH(int, ellipse1);
        QFETCH(int, ellipse2);
        QFETCH(int, lastDot);
        BulletComponent bullets(numberOfQuestions);
        // The positions are read after this call, which places both ellipses for the given
        // question and reports whether the number of questions is one it can handle.
        QVERIFY(bullets.bulletPos(index));
        QCOMPARE(bullets.ellipse1X(), ellipse1);
        QCOMPARE(bullets.ellipse2X(), ellipse2);
        QCOMPARE(bullets.dots().last(), lastDot);
    }

    // Twelve questions still give twelve dots, so the refusal comes only when a position is asked
    // for: it returns false, logs a warning and keeps the text in error().
    void bulletsRefuseAnIllegalNumberOfQuestions()
    {
        BulletComponent bullets(12);
        QCOMPARE(bullets.dots().size(), 12);
        // Announced before the call that logs it. The test also fails if the warning does not
        // come, so this checks the message as well as keeping it out of the output.
        QTest::ignoreMessage(QtWarningMsg, "game: Illegale Anzahl von Fragen!");
        QVERIFY(!bullets.bulletPos(3));
        QCOMPARE(bullets.error(), "Illegale Anzahl von Fragen!");
    }
};

// Nothing here opens a window, so the tests run with a plain core application and need no display.
QTEST_GUILESS_MAIN(TestGameView)
#include "tst_gameview.moc"
