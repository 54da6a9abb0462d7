/*
 * Drives the home screen and its text pages through Qt Test without a window, calling the handlers
 * a user's taps would reach and reading the resulting view, popup, model and request state. Each
 * test gets a fresh TestQuiz, which supplies the view context, property file, database, network
 * answers and a clock that the tests move by hand. Most tests write the properties first, then
 * open HomeView on a navigator, call creationComplete() and wait for the settings step. Views work
 * on the context of the TestQuiz, so a navigator has to go before the quiz it was built on is
 * restarted or destroyed. Restarting the quiz and running again shows what was stored between two
 * runs.
 */
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "QuizMain.h"

#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/DisplayAd.h"
#include "component/Progressbar.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "platform/SqlConnection.h"
#include "util/Chunk.h"
#include "util/PropertyFileLoader.h"
#include "views/AboutView.h"
#include "views/HomeView.h"
#include "views/ImpressumView.h"
#include "views/ViewRegistration.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Extra lines come last, so an entry in them takes effect over the same key in the base text: the
// tracking test appends trackingMethod=external after trackingMethod=internal and expects no
// prompt. Each extra entry needs its own line end. Some tests edit the result with replace(),
// which does nothing when the searched text is absent, so the wording of displayAd=false and of
// the checkurl value must stay in step with them.
QByteArray props(const QByteArray &extra = {})
{
    return "quizId=allgemeinwissen\ndeepLinkUri=hometest\ntrackingMethod=internal\ndisplayAd=false\n"
           "checkurl=http://127.0.0.1:1/version\ntrackUrl=http://127.0.0.1:1/track\ntimestamp=1796083200000\n"
           "appName=Quiz\naboutText=assets/text/about.html\n"
        + extra;
}
} // namespace

// The join-group screen of a later release, as far as the home screen needs it.
class JoinGroupStandIn : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

// Qt Test runs each private slot as a test, except init() and cleanup(), which surround every test
// and every data row, and the slots ending in _data, which fill the table for the test of the same
// name. State therefore never passes from one row to the next through the two members.
class TestHome : public QObject
{
    Q_OBJECT
private:
    // Declared before the navigator, so that even plain member destruction takes the navigator
    // down first.
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    // Looks up the active view on each call, so it follows pushes and pops. It is null while
    // another screen is active; a caller must know that a home screen is on top.
    HomeView *home() const { return qobject_cast<HomeView *>(navigator->activeView()); }
    // Starts the app on a fresh navigator and runs the first home screen until its settings step ended.
    void startRun()
    {
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->registerView(QStringLiteral("JoinGroupView"), QUrl(), [context = quiz->viewContext()] { return new JoinGroupStandIn(context); });
        navigator->pushView(QStringLiteral("HomeView"));
        QVERIFY(home());
        // The test makes this call itself, as no QML scene is loaded that could report completion.
        home()->creationComplete();
        // The settings step ends asynchronously; QTRY_VERIFY keeps the event loop turning until
        // the flag is set or its timeout passes.
        QTRY_VERIFY(home()->isLoadSettingsDone());
    }

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->installShippedDatabase();
        // Defaults only: a test that needs other settings writes the file again before it builds a
        // view or starts a run.
        quiz->writeProperties(props());
        quiz->answerUid(QStringLiteral("uid-1"));
    }
    void cleanup()
    {
        // The views were built with the quiz's context, so they go first.
        navigator.reset();
        quiz.reset();
    }

    void consentIsAskedOnceAndRemembered_data()
    {
        // Column names and types must match the QFETCH lines of the test, which look them up by
        // name at run time.
        QTest::addColumn<bool>("allow");
        QTest::newRow("erlauben") << true;
        QTest::newRow("verweigern") << false;
    }
    void consentIsAskedOnceAndRemembered()
    {
        QFETCH(bool, allow);
        startRun();
        QVERIFY(home()->innerContentVisible());
        QCOMPARE(quiz->model().uid(), QStringLiteral("uid-1"));
        ConfirmMsg *dialog = home()->consentDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Ihre Unterstützung"));
        QCOMPARE(dialog->message(), QStringLiteral("Zur Verbesserung unseres Angebots möchten wir das Nutzerverhalten anonym aufzeichen. "
                                                   "Sie können Ihre Einstellung jeder Zeit unter 'Einstellungen' widerrufen."));
        QCOMPARE(dialog->okLabel(), QStringLiteral("erlauben"));
        QCOMPARE(dialog->cancelLabel(), QStringLiteral("verweigern"));
        QVERIFY(home()->glassPaneVisible());
        // Nothing may be recorded before the user has answered.
        QCOMPARE(Chunk::chunks(quiz->loader()).size(), 0);
        allow ? dialog->onOkButton() : dialog->onCancelButton();
        QVERIFY(!home()->glassPaneVisible());
        QCOMPARE(quiz->model().trackingOn(), allow);
        QCOMPARE(Chunk::chunks(quiz->loader()).size(), allow ? 1 : 0); // "App start"
        quiz->platform().clock().advance(1);

        // The old views must be gone before the quiz beneath them restarts. The second run then
        // sees only what was stored.
        navigator.reset();
        quiz->restart();
        startRun();
        QVERIFY(!home()->consentDialog());
        QCOMPARE(quiz->model().trackingOn(), allow);
        // Chunks outlast the restart: with consent the first run leaves 1 and the second adds 1,
        // giving 2. After a refusal both runs add none.
        QCOMPARE(Chunk::chunks(quiz->loader()).size(), allow ? 2 : 0); // "App start" once per run while consent is given
    }

    // Closing the consent prompt without an answer stores nothing and leaves the menu usable; the
    // prompt comes again at the next start.
    void consentClosedWithoutAnAnswerAsksAgainNextStart_data()
    {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("close control") << false;
        QTest::newRow("back key") << true;
    }
    void consentClosedWithoutAnAnswerAsksAgainNextStart()
    {
        QFETCH(bool, backKey);
        startRun();
        ConfirmMsg *dialog = home()->consentDialog();
        QVERIFY(dialog);
        // Both ways of dismissing the prompt must end in the same state, so all checks below are
        // shared by the two rows.
        backKey ? navigator->backKeyPressed() : dialog->onCloseControl();
        QVERIFY(!home()->consentDialog());
        QVERIFY(navigator->popups().isEmpty());
        QVERIFY(!home()->glassPaneVisible());
        // No answer is a state of its own beside yes and no. Tracking is off in it, as after a
        // refusal, but only the undefined state brings the prompt back.
        QVERIFY(quiz->model().trackingUndefined());
        QVERIFY(!quiz->model().trackingOn());
        QCOMPARE(Chunk::chunks(quiz->loader()).size(), 0);
        home()->onAbout(); // the menu takes taps
        QCOMPARE(navigator->activeViewName(), QStringLiteral("AboutView"));
        // Lets outstanding database work finish before the views and the first run are taken down.
        quiz->loader().dbConnection()->waitForIdle();

        navigator.reset();
        quiz->restart();
        startRun();
        QVERIFY(home()->consentDialog());
        QVERIFY(home()->glassPaneVisible());
    }

    // A menu that cannot start a game says why and stays.
    void aNewGameThatCannotBeDrawnIsNotStarted()
    {
        quiz->writeProperties(props("numberOfQuestions=12\n"));
        startRun();
        // The prompt is a popup too. It has to be answered first, or the count of one below would
        // include it.
        home()->consentDialog()->onCancelButton();
        home()->onNewGame();
        quiz->platform().clock().runDue();
        QCOMPARE(navigator->activeViewName(), QStringLiteral("HomeView"));
        QCOMPARE(navigator->popups().size(), 1);
        // Reached only if the count above was exactly one, since QCOMPARE leaves the test on a
        // mismatch; taking the first element is therefore valid.
        auto *alert = qobject_cast<AlertMsg *>(navigator->popups().constFirst());
        QVERIFY(alert);
        QCOMPARE(alert->message(), QStringLiteral("Illegale Anzahl Fragen vorgegeben!"));
        QVERIFY(navigator->modalPopupOpen());
        alert->onOkButton();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(navigator->activeViewName(), QStringLiteral("HomeView"));
    }

    void noPromptForOtherTrackingMethods()
    {
        quiz->writeProperties(props("trackingMethod=external\n"));
        startRun();
        QVERIFY(!home()->consentDialog());
    }

    void theFirstMenuWaitsForTheAdvertisingDecision_data()
    {
        QTest::addColumn<QByteArray>("limits");
        QTest::addColumn<bool>("overlay");
        // The two rows differ only in maxDisplayAd: with a maximum of 2 the overlay opens, without
        // the entry none does.
        QTest::newRow("an overlay is due") << QByteArray("maxDisplayAd=2\nminDisplayAdTimeDifference=10\nadvertiseCount=2\n") << true;
        QTest::newRow("no maximum") << QByteArray("minDisplayAdTimeDifference=10\nadvertiseCount=2\n") << false;
    }
    // The menu of the first home screen stays hidden until the decision, or until the overlay starts
    // to fade out.
    void theFirstMenuWaitsForTheAdvertisingDecision()
    {
        QFETCH(QByteArray, limits);
        QFETCH(bool, overlay);
        // The base text switches advertising off, so it is turned on here for both rows.
        quiz->writeProperties(props(limits).replace("displayAd=false", "displayAd=true"));
        startRun();
        // Searches by type because the consent prompt can be among the popups as well. It is asked
        // anew each time, since the overlay leaves the list once it has faded out.
        auto displayAd = [this]() -> DisplayAd * {
            const QList<QObject *> popups = navigator->popups();
            for (QObject *popup : popups)
                if (auto *ad = qobject_cast<DisplayAd *>(popup))
                    return ad;
            return nullptr;
        };
        // The decision needs both database answers and clock time, so the two are served in turn.
        // At most four rounds run, 4 x 250 = 1000 on the clock, and the loop stops as soon as an
        // overlay is up.
        for (int i = 0; i < 4 && !displayAd(); ++i) {
            quiz->loader().dbConnection()->waitForIdle();
            quiz->platform().clock().advance(250);
        }
        QCOMPARE(displayAd() != nullptr, overlay);
        if (!overlay) {
            QVERIFY(home()->innerContentVisible());
            return;
        }
        // However long the overlay stays open, the menu must not appear behind it; time alone does
        // not release it.
        quiz->platform().clock().advance(2500);
        QVERIFY(!home()->innerContentVisible());
        // Closing only starts the fade. The menu is shown at that moment, while the overlay
        // remains a popup until the clock has moved another 250.
        displayAd()->onCloseCross();
        QVERIFY(home()->innerContentVisible());
        QVERIFY(displayAd()); // still fading out
        quiz->platform().clock().advance(250);
        QVERIFY(!displayAd());
        QVERIFY(home()->innerContentVisible());
    }

    // The app's first home screen is built under the start-up image, and nothing opens over the image
    // while it is up; once it has gone, the overlay of the first start opens above the consent prompt.
    void theFirstStartOpensTheOverlayAboveThePromptOnceTheImageHasGone()
    {
        quiz->writeProperties(props("maxDisplayAd=2\nminDisplayAdTimeDifference=10\nadvertiseCount=2\n").replace("displayAd=false", "displayAd=true"));
        // The app brings its own navigator, so the fixture's member stays empty here. As a local,
        // the app is destroyed before cleanup() releases the quiz.
        QuizMain app(quiz->services());
        app.start({});
        auto *first = qobject_cast<HomeView *>(app.navigator()->activeView());
        QVERIFY(first);
        first->creationComplete();
        QTRY_VERIFY(first->isLoadSettingsDone());
        auto overlay = [&app]() -> DisplayAd * {
            const QList<QObject *> popups = app.navigator()->popups();
            for (QObject *popup : popups)
                if (auto *ad = qobject_cast<DisplayAd *>(popup))
                    return ad;
            return nullptr;
        };
        Clock &clock = quiz->platform().clock();
        // Walks to exactly 1999 after the start time in steps of at most 100, checking after each
        // that no overlay has opened. min() shortens the last step: from 1900 it is 99, not 100,
        // so the clock cannot run past the boundary. A failure prints the elapsed time.
        while (clock.now() < TestQuiz::START_TIME + 1999) {
            quiz->loader().dbConnection()->waitForIdle();
            clock.advance(std::min<qint64>(100, TestQuiz::START_TIME + 1999 - clock.now()));
            QVERIFY2(!overlay(), qPrintable(QString::number(clock.now() - TestQuiz::START_TIME)));
        }
        QVERIFY(app.splashVisible());
        // This single step reaches 2000. The image was still up at 1999, and the overlay must now
        // follow within ten rounds of 16.
        clock.advance(1);
        for (int i = 0; i < 10 && !overlay(); ++i) {
            quiz->loader().dbConnection()->waitForIdle();
            clock.advance(16);
        }
        QVERIFY(overlay());
        const QList<QObject *> popups = app.navigator()->popups();
        QCOMPARE(popups.size(), 2);
        QCOMPARE(popups.first(), first->consentDialog()); // the overlay comes after, above it
        QVERIFY(overlay()->fullScreen());
    }

    void aSecondHomeScreenShowsItsMenuAtOnce()
    {
        startRun();
        home()->consentDialog()->onCancelButton();
        // Kept to compare addresses at the end: the second home screen must go on using the same
        // catalogue object and not replace it.
        QuestionCatalogue *catalogue = quiz->model().dict();
        navigator->pushView(QStringLiteral("AboutView"));
        navigator->pushView(QStringLiteral("HomeView"));
        // Checked before creationComplete(), so the menu has to be visible from construction on,
        // unlike on the first home screen.
        QVERIFY(home()->innerContentVisible());
        QVERIFY(!home()->updateAreaVisible());
        home()->creationComplete();
        QVERIFY(!home()->consentDialog());
        QCOMPARE(quiz->model().dict(), catalogue);
    }

    // A home screen built while the update waits for the back end follows the run's update: its area
    // shows the progress as it stands, the skip button among it, and the skip ends the update for the
    // run, which asked once for the version.
    void aHomeScreenBuiltDuringTheUpdateFollowsIt()
    {
        // The silent answer keeps the version request open, which holds the update in its waiting
        // state for as long as the test needs.
        FixedAnswerServer server({FixedAnswerServer::Answer{.body = {}, .status = 200, .silent = true}});
        quiz->writeProperties(props().replace("http://127.0.0.1:1/version", server.base().toUtf8() + "/version"));
        // startRun() cannot be used here: it waits for the settings step to end, and in this test
        // that comes only after the skip.
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->pushView(QStringLiteral("HomeView"));
        home()->creationComplete();
        QTRY_COMPARE(server.requests().size(), 1);
        // The skip button is offered only after some waiting; moving the clock by 5000 brings it
        // up without real delay.
        quiz->platform().clock().advance(5000);
        QVERIFY(home()->skipButtonVisible());
        home()->onAbout();
        navigator->popView();
        // The home screen now on top has not had creationComplete() yet, so these checks show that
        // it takes over the running update's state when it is built.
        QVERIFY(home()->updateAreaVisible());
        QCOMPARE(home()->progressbar()->label(), QStringLiteral("prüfen ob ein Update bereit liegt..."));
        QVERIFY(home()->skipButtonVisible());
        QVERIFY(!home()->innerContentVisible());
        home()->creationComplete();
        home()->onSkip();
        QVERIFY(!home()->updateAreaVisible());
        QTRY_VERIFY(home()->isLoadSettingsDone());
        QVERIFY(home()->innerContentVisible());
        QVERIFY(home()->consentDialog());
        // Gives a repeated version check time and event processing to show itself; the server must
        // still have seen one request only.
        quiz->platform().clock().advance(10000);
        QCoreApplication::processEvents();
        QCOMPARE(server.requests().size(), 1);
    }

    void titlesOrClaim_data()
    {
        QTest::addColumn<QByteArray>("titles");
        QTest::addColumn<bool>("titlesVisible");
        QTest::addColumn<int>("offset");
        QTest::newRow("none") << QByteArray() << false << 0;
        QTest::newRow("first only") << QByteArray("titel1=Quiz\n") << true << 0;
        // Either title alone is enough to show the titles. The length of the second one decides
        // the offset: 17 characters keep 0, 18 move it to -15, so these two rows pin the limit
        // from both sides.
        QTest::newRow("second of 17") << QByteArray("titel2=12345678901234567\n") << true << 0;
        QTest::newRow("second of 18") << QByteArray("titel2=123456789012345678\n") << true << -15;
    }
    void titlesOrClaim()
    {
        QFETCH(QByteArray, titles);
        QFETCH(bool, titlesVisible);
        QFETCH(int, offset);
        quiz->writeProperties(props(titles));
        HomeView view(quiz->viewContext());
        QCOMPARE(view.titlesVisible(), titlesVisible);
        QCOMPARE(view.titleOffsetY(), offset);
    }

    // Content downloaded at start is read in by the home screen itself: its titles follow the new file.
    void titlesFollowAReloadedPropertyFile()
    {
        quiz->writeProperties(props("titel1=Das Quiz für kluge Köpfe\ntitel2=Bist du bereit?\n"));
        quiz->loader().init();
        HomeView view(quiz->viewContext());
        // The signal is named as text and looked up at run time, which is why isValid() is
        // checked: a misspelt name would otherwise just count nothing.
        QSignalSpy changed(&view, SIGNAL(titlesChanged()));
        QVERIFY(changed.isValid());
        // Reading an unchanged file again must not emit; only the later read, with a different
        // titel1, may count, and only once.
        quiz->loader().init();
        QCOMPARE(changed.count(), 0);
        quiz->writeProperties(props("titel1=Mein eigenes Quiz\ntitel2=Bist du bereit?\n"));
        quiz->loader().init();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.title(), QStringLiteral("Mein eigenes Quiz"));
        // Reads through the meta-object as a QML binding does, so the property declaration is
        // covered as well as the getter.
        QCOMPARE(view.property("title").toString(), QStringLiteral("Mein eigenes Quiz"));
    }

    void anInvitationCodeIsConsumedOnce()
    {
        quiz->model().setCodeToInvoke(QStringLiteral("ABC234"));
        // startRun() does not fit, because the waiting code makes creationComplete() open the join
        // screen at once, and home() would then be null while startRun() polls it.
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->registerView(QStringLiteral("JoinGroupView"), QUrl(), [context = quiz->viewContext()] { return new JoinGroupStandIn(context); });
        navigator->pushView(QStringLiteral("HomeView"));
        home()->creationComplete();
        QCOMPARE(navigator->activeViewName(), QStringLiteral("JoinGroupView"));
        QCOMPARE(qobject_cast<AbstractView *>(navigator->activeView())->data().value(QStringLiteral("code")).toString(), QStringLiteral("ABC234"));
        // The code is cleared when it is handed over. That is why the second creationComplete()
        // below stays on the home screen instead of opening the join screen again.
        QVERIFY(quiz->model().codeToInvoke().isEmpty());
        navigator->popView();
        home()->creationComplete();
        QCOMPARE(navigator->activeViewName(), QStringLiteral("HomeView"));
    }

    void aboutShowsTheContentsPageAndDate()
    {
        // This path is the one that aboutText names in props(), so the page must show this text.
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "<p>Alt</p>");
        quiz->writeProperties(props("timestamp=1796083200000\n"));
        AboutView about(quiz->viewContext());
        about.attach(nullptr, {});
        QCOMPARE(about.pageText(), QStringLiteral("<p>Alt</p>"));
        // The expected day is computed in local time, not written out: the timestamp is a whole
        // number of days (20788 x 86400000 ms), hence midnight UTC, and a machine west of UTC
        // shows the day before.
        QCOMPARE(about.questionsDateString(),
                 QDateTime::fromMSecsSinceEpoch(1796083200000).toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy")));
    }

    // A text page's links, each as label|target|start|end in the positions of the page's document (a table
    // takes one position at its start and one between its cells).
    void linksOfARichText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("links");
        // Positions count from 0 and the end is exclusive. "Kontakt" takes 0 to 6, the line break
        // 7 and "Web: " 8 to 12, so the first link starts at 13 and, with 14 characters, ends at
        // 27. " oder " adds 6, giving 33. The bold part of the second link must not split it in
        // two.
        QTest::newRow("two links and a mailto")
            << "<b>Kontakt</b><br/>Web: <a href=\"http://127.0.0.1:8377/\">127.0.0.1:8377</a> oder "
               "<a href=\"https://127.0.0.1/hilfe\">Hilfe <b>hier</b></a><br/>E-Mail: <a href=\"mailto:info@quiz.test\">info@quiz.test</a>"
            << QStringList{"127.0.0.1:8377|http://127.0.0.1:8377/|13|27", "Hilfe hier|https://127.0.0.1/hilfe|33|43",
                           "info@quiz.test|mailto:info@quiz.test|52|66"};
        // The table start takes position 0, "Ort" 1 to 3 and the cell boundary 4, so "Karte" runs
        // from 5 to 10.
        QTest::newRow("a table") << "<table><tr><td>Ort</td><td><a href=\"http://127.0.0.1/karte\">Karte</a></td></tr></table>"
                                 << QStringList{"Karte|http://127.0.0.1/karte|5|10"};
        // With no text between them, the links can be told apart only by their targets and must
        // not be merged.
        QTest::newRow("adjacent links") << "<a href=\"http://a.test/\">A</a><a href=\"http://b.test/\">B</a>"
                                        << QStringList{"A|http://a.test/|0|1", "B|http://b.test/|1|2"};
        // An anchor needs a target and some text to count as a link; each of these two lacks one
        // of them.
        QTest::newRow("anchor without address, empty link") << "<a name=\"oben\">Oben</a> Text <a href=\"http://a.test/\"></a> Ende"
                                                             << QStringList{};
        QTest::newRow("none") << "Nur Text, <b>fett</b>." << QStringList{};
    }
    void linksOfARichText()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, links);
        QStringList found;
        for (const QVariant &link : TextPageView::linksOf(html)) {
            const QVariantMap map = link.toMap();
            found.append(QStringLiteral("%1|%2|%3|%4").arg(map.value("text").toString(), map.value("target").toString())
                             .arg(map.value("start").toInt()).arg(map.value("end").toInt()));
        }
        // Compares the order too, so the links must be returned in document order.
        QCOMPARE(found, links);
    }

    // A link of the page goes to the screen's e-mail hook for a mailto: target, else to its web hook.
    void pageLinksGoToTheAddressHooks_data()
    {
        QTest::addColumn<bool>("imprint");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web") << false << "http://127.0.0.1:8377/quellen" << "http://127.0.0.1:8377/quellen";
        // The target already carries its scheme, and the opened address must not get a second one.
        QTest::newRow("mail") << false << "mailto:fragen@quiz.test" << "mailto:fragen@quiz.test";
        QTest::newRow("imprint mail") << true << "mailto:info@quiz.test" << "mailto:info@quiz.test?subject=Quiz";
    }
    void pageLinksGoToTheAddressHooks()
    {
        QFETCH(bool, imprint);
        QFETCH(QString, target);
        QFETCH(QString, opened);
        // An unchecked cast: it relies on the test platform handing out a RecordingUrlOpener.
        auto *opener = static_cast<RecordingUrlOpener *>(&quiz->platform().urls());
        const ViewContext context = quiz->viewContext();
        // The conditional operator needs a common type for its two branches, and the two views are
        // siblings; casting one to the base lets the other convert.
        std::unique_ptr<TextPageView> view(imprint ? static_cast<TextPageView *>(new ImpressumView(context)) : new AboutView(context));
        view->onPageLink(target);
        // Comparing the whole list also proves that exactly one address was opened.
        QCOMPARE(opener->opened(), QList<QUrl>{QUrl(opened)});
    }

    void addressHooks_data()
    {
        QTest::addColumn<bool>("imprint");
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web without scheme") << false << false << "127.0.0.1/quiz" << "http://127.0.0.1/quiz";
        QTest::newRow("web with scheme") << true << false << "https://127.0.0.1/" << "https://127.0.0.1/";
        QTest::newRow("mail") << false << true << "info@quiz.test" << "mailto:info@quiz.test";
        QTest::newRow("imprint mail") << true << true << "info@quiz.test" << "mailto:info@quiz.test?subject=Quiz";
    }
    void addressHooks()
    {
        QFETCH(bool, imprint);
        QFETCH(bool, email);
        QFETCH(QString, label);
        QFETCH(QString, opened);
        auto *opener = static_cast<RecordingUrlOpener *>(&quiz->platform().urls());
        const ViewContext context = quiz->viewContext();
        std::unique_ptr<TextPageView> view(imprint ? static_cast<TextPageView *>(new ImpressumView(context)) : new AboutView(context));
        email ? view->onEmailClick(label) : view->onLinkClick(label);
        QCOMPARE(opener->opened(), QList<QUrl>{QUrl(opened)});
    }
};

// Runs the class under a QCoreApplication, which provides the event loop for the QTRY waits
// without needing a display. The moc file has to be included below because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestHome)
#include "tst_home.moc"
