/*
 * Checks what the share bar hands to the outside and what it writes about it. startQuiz() puts a
 * recording extension into the platform, buildBar() builds a bar on top of it, and the tests press
 * its controls, emit Facebook signals or report request outcomes, then compare the recorded calls,
 * opened addresses, sounds and diagnostic lines. The later tests leave the bar aside: they run the
 * desktop's sharing against a recording opener and a mock clock, and parse the command line
 * options for its addresses. Extension flags and properties must be set before the bar is built,
 * since building already acts on them.
 */
#include "TestQuiz.h"

#include "component/SocialSharing.h"
#include "component/SocialSharingHighscore.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Platform.h"
#include "platform/SocialSharingExtension.h"
#include "platform/UrlOpener.h"
#include "util/ImageSlot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUrlQuery>
#include <QThreadPool>

namespace {
// The base configuration of the bar tests. The web addresses point at the local machine, and the
// expected texts below are put together from these values, so a change here has to be repeated
// there.
const QByteArray PROPERTIES = "appName=Quiz Nord\n"
                              "appMarketingUrl=http://127.0.0.1:1/app\n"
                              "marketingUrl=http://127.0.0.1:1/teilen\n"
                              "marketingAppIconUrl=http://127.0.0.1:1/icon.png\n"
                              "deepLinkUri=quiznord\n";

// What a bar's diagnostic area shows, line by line.
QStringList linesOf(const QObject &area)
{
    // Splitting text that ends in a newline leaves an empty last element, which is cut off: "a\n"
    // gives {"a", ""} and then {"a"}. An empty text gives {""} and ends as an empty list, so
    // "nothing written" compares equal to QStringList{}.
    QStringList lines = area.property("text").toString().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// The share bar with a recording sharing extension: its texts, the WhatsApp address, how Facebook is set
// up, the diagnostic lines of every outcome, and the desktop's own sharing.
class TestSharing : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    // Does not own: the extension is handed to the platform in startQuiz(). The pointer is good
    // only as long as the quiz lives, so cleanup() nulls it after the reset.
    RecordingSocialSharing *sharing = nullptr;
    // A plain object whose dynamic "text" property takes the place of a text field. It lives as
    // long as the test object, across all tests, so startQuiz() empties it.
    QObject area;

    // Extra properties come after the base ones, so a repeated key such as appName takes the later
    // value. The raw pointer is fetched before the move, because afterwards the unique_ptr here is
    // empty.
    void startQuiz(const QByteArray &extra = {}, bool supported = true)
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties(PROPERTIES + extra);
        auto recording = std::make_unique<RecordingSocialSharing>();
        recording->supported = supported;
        sharing = recording.get();
        quiz->platform().setSocialSharing(std::move(recording));
        area.setProperty("text", QString());
    }
    // A bar built with the diagnostic area; T is SocialSharing or SocialSharingHighscore.
    template<class T>
    std::unique_ptr<T> buildBar()
    {
        auto bar = std::make_unique<T>(quiz->model(), quiz->loader(), quiz->platform());
        // Set before build(), which already writes lines such as the extension version; with the
        // opposite order those would be lost.
        bar->setDebugArea(&area);
        bar->build();
        return bar;
    }
    // The casts here and below are unchecked: they rely on TestQuiz having equipped the platform
    // with the recording opener and the silent player.
    RecordingUrlOpener &urls() { return static_cast<RecordingUrlOpener &>(quiz->platform().urls()); }
    SilentSoundPlayer &sounds() { return static_cast<SilentSoundPlayer &>(quiz->platform().sounds()); }
    // Any name not listed ends in the generic share; the data rows use "Teilen" for it. A mistyped
    // control name would therefore press the generic button instead of failing.
    static void press(SocialSharing &bar, const QString &control)
    {
        if (control == "Facebook")
            bar.facebookShare();
        else if (control == "Twitter")
            bar.twitterShare();
        else if (control == "WhatsApp")
            bar.whatsAppShare();
        else
            bar.genericShare();
    }

private slots:
    void cleanup()
    {
        // The bars are locals of the test functions, so they are already gone when the quiz they
        // refer to is destroyed.
        quiz.reset();
        sharing = nullptr;
    }

    // The rows fix the order in which a text is chosen. The plain bar reports the points, 0
    // included. The highscore bar prefers an invitation when there is a code, then the place if it
    // is a number from 0 up, and otherwise falls back to a neutral sentence.
    void shareTexts_data()
    {
        QTest::addColumn<bool>("ranking"); // the highscore variant
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        // A QVariant, so that a row can leave the place unset or give something that is not a
        // number, which an int column could not express.
        QTest::addColumn<QVariant>("place");
        QTest::addColumn<QString>("text");
        QTest::newRow("points") << false << 250 << "" << "" << QVariant()
                                << "Ich habe gerade 250 Punkte im Spiel „Quiz Nord” erreicht! http://127.0.0.1:1/app";
        QTest::newRow("no points") << false << 0 << "" << "" << QVariant()
                                   << "Ich habe gerade 0 Punkte im Spiel „Quiz Nord” erreicht! http://127.0.0.1:1/app";
        QTest::newRow("group code") << true << 250 << "Büro 3" << "K7XP4Q" << QVariant(3)
                                    << "Bitte die App „Quiz Nord” starten und meiner Gruppe „Büro 3” per Code „K7XP4Q” beitreten! "
                                       "quiznord://data?code=K7XP4Q";
        QTest::newRow("no code, place 3") << true << 250 << "Büro 3" << "" << QVariant(3)
                                          << "Ich bin im Spiel „Quiz Nord” auf Platz 3 der Highscore „Büro 3” http://127.0.0.1:1/app";
        QTest::newRow("place 0 counts") << true << 250 << "Ewiger Highscore" << "" << QVariant(0)
                                        << "Ich bin im Spiel „Quiz Nord” auf Platz 0 der Highscore „Ewiger Highscore” "
                                           "http://127.0.0.1:1/app";
        QTest::newRow("place -1") << true << 250 << "Büro 3" << "" << QVariant(-1)
                                  << "Ich spiele gerade „Quiz Nord” http://127.0.0.1:1/app";
        QTest::newRow("place unset") << true << 250 << "Büro 3" << "" << QVariant()
                                     << "Ich spiele gerade „Quiz Nord” http://127.0.0.1:1/app";
        QTest::newRow("place not a number") << true << 250 << "Büro 3" << "" << QVariant(QString("drei"))
                                            << "Ich spiele gerade „Quiz Nord” http://127.0.0.1:1/app";
    }
    void shareTexts()
    {
        QFETCH(bool, ranking);
        QFETCH(int, points);
        QFETCH(QString, title);
        QFETCH(QString, code);
        QFETCH(QVariant, place);
        QFETCH(QString, text);
        startQuiz();
        quiz->model().setPoints(points);
        std::unique_ptr<SocialSharing> bar;
        if (ranking) {
            auto highscoreBar = buildBar<SocialSharingHighscore>();
            // Title, code and place are set after build(), so the text must follow later changes
            // and may not be fixed while building.
            highscoreBar->setTitle(title);
            highscoreBar->setCode(code);
            highscoreBar->setHighscorePlace(place);
            // From here on the bar is reached through the base class, so the highscore text has to
            // come out of SocialSharing's own interface.
            bar = std::move(highscoreBar);
        } else {
            bar = buildBar<SocialSharing>();
        }
        QCOMPARE(bar->shareMessage(), text);
        // Every control shares the same text.
        bar->twitterShare();
        bar->genericShare();
        bar->facebookShare();
        // The indices below follow the order of the three calls above: tweet, generic share,
        // Facebook. The tweet carries the text alone; the generic share adds the app name and a
        // file name; Facebook adds the app name, marketingUrl and marketingAppIconUrl.
        QCOMPARE(sharing->shares().size(), 3);
        QCOMPARE(sharing->shares().at(0).texts, QStringList{text});
        QCOMPARE(sharing->shares().at(1).texts, (QStringList{"Quiz Nord", text, "thefilename.jpg"}));
        QCOMPARE(sharing->shares().at(2).texts,
                 (QStringList{"Quiz Nord", text, "http://127.0.0.1:1/teilen", "http://127.0.0.1:1/icon.png"}));
    }

    // Each row has characters that would damage the address if left as they are. A bare & would
    // end the text parameter and a bare # would start the fragment, so they become %26 and %23.
    // Umlauts and quotation marks are encoded as UTF-8 bytes, ü as %C3%BC, and a space is %20, not
    // a plus sign.
    void whatsAppGetsThePercentEncodedText_data()
    {
        QTest::addColumn<QByteArray>("appName");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("umlauts and quotation marks")
            << QByteArray("Wissen für Köpfe")
            << QByteArray("whatsapp://send?text=Ich%20habe%20gerade%20250%20Punkte%20im%20Spiel%20%E2%80%9EWissen%20f%C3%BCr%20"
                          "K%C3%B6pfe%E2%80%9D%20erreicht%21%20http%3A%2F%2F127.0.0.1%3A1%2Fapp");
        QTest::newRow("ampersand and hash")
            << QByteArray("Quiz & Co #1")
            << QByteArray("whatsapp://send?text=Ich%20habe%20gerade%20250%20Punkte%20im%20Spiel%20%E2%80%9EQuiz%20%26%20Co%20%231"
                          "%E2%80%9D%20erreicht%21%20http%3A%2F%2F127.0.0.1%3A1%2Fapp");
    }
    void whatsAppGetsThePercentEncodedText()
    {
        QFETCH(QByteArray, appName);
        QFETCH(QByteArray, address);
        // Repeats a key from PROPERTIES; the later line is the one that counts.
        startQuiz("appName=" + appName + "\n");
        quiz->model().setPoints(250);
        auto bar = buildBar<SocialSharing>();
        bar->whatsAppShare();
        QCOMPARE(urls().opened().size(), 1);
        // Compares the encoded bytes, since a decoded form could hide a missing escape.
        QCOMPARE(urls().opened().first().toEncoded(), address);
        // The whole text comes back out of the query value.
        QCOMPARE(QUrlQuery(urls().opened().first()).queryItemValue("text", QUrl::FullyDecoded), bar->shareMessage());
    }

    // facebookEnabled alone decides whether the button shows, how wide the buttons are and whether
    // events are observed; a missing key acts like false. The app id and the device's support
    // decide only about initFacebook. So without an id, or on a device without Facebook, the
    // button stays visible at width 33 and the area says why nothing was initialized.
    void facebookIsSetUpByTheProperties_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<bool>("facebookSupported");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("facebookVisible");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("eventsObserved");
        QTest::newRow("disabled") << QByteArray("facebookEnabled=false\nfacebookAppId=4711\n") << true << QStringList{} << 50
                                  << false << QStringList{"Social sharing extension version: recording 2.5"} << false;
        QTest::newRow("not set") << QByteArray("facebookAppId=4711\n") << true << QStringList{} << 50 << false
                                 << QStringList{"Social sharing extension version: recording 2.5"} << false;
        QTest::newRow("enabled") << QByteArray("facebookEnabled=true\nfacebookAppId=4711\n") << true
                                 << QStringList{"initFacebook 4711"} << 33 << true
                                 << QStringList{"Social sharing extension version: recording 2.5", "Initializing facebook...",
                                                "Facebook initialized, version recording 2.5, authenticated: false"}
                                 << true;
        QTest::newRow("no id configured") << QByteArray("facebookEnabled=true\nfacebookAppId=YOUR_FACEBOOK_APP_ID\n") << true
                                          << QStringList{} << 33 << true
                                          << QStringList{"Social sharing extension version: recording 2.5",
                                                         "You forgot to put in Facebook ID!"}
                                          << true;
        QTest::newRow("device without Facebook") << QByteArray("facebookEnabled=true\nfacebookAppId=4711\n") << false
                                                 << QStringList{} << 33 << true
                                                 << QStringList{"Social sharing extension version: recording 2.5",
                                                                "Facebook is not supported on this device."}
                                                 << true;
    }
    void facebookIsSetUpByTheProperties()
    {
        QFETCH(QByteArray, properties);
        QFETCH(bool, facebookSupported);
        QFETCH(QStringList, calls);
        QFETCH(int, width);
        QFETCH(bool, facebookVisible);
        QFETCH(QStringList, lines);
        QFETCH(bool, eventsObserved);
        startQuiz(properties);
        // Must come before buildBar(), because the setup and its support check run while the bar
        // is being built.
        sharing->facebookSupported = facebookSupported;
        auto bar = buildBar<SocialSharing>();
        QCOMPARE(sharing->calls(), calls);
        QCOMPARE(bar->socialButtonWidth(), width);
        QCOMPARE(bar->facebookVisible(), facebookVisible);
        QCOMPARE(linesOf(area), lines);

        // Probes whether the bar is connected to the signals. When it is not, the last line stays
        // the one written while building, so the comparison gives false, as the disabled rows
        // expect. last() needs a non-empty list, which the version line provides in each row.
        emit sharing->facebookLoggedOut();
        QCOMPARE(linesOf(area).last() == "[..Logged out of facebook.]", eventsObserved);
    }

    // The lines are put together from the signal's arguments: code 190 with true gives "sn?true,
    // code?190". The uf flag is false because the permission list holds just public_profile and
    // email. Spacing around "uf" differs between the refreshed line and the others, and the
    // comparison is exact. The login signal carries no arguments, so its line is built from what
    // the extension itself reports.
    void facebookEventsBecomeDiagnosticLines_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("line");
        QTest::newRow("logged in") << "loggedIn" << "Logged in to facebook:recording 2.5,denied: [email], user_friends permission?false";
        QTest::newRow("logged out") << "loggedOut" << "[..Logged out of facebook.]";
        QTest::newRow("login cancelled") << "loginCancelled" << "Canceled facebook login.";
        QTest::newRow("login failed") << "loginFailed" << "Login failed:Netzwerk weg,sn?true, code?190";
        QTest::newRow("read permissions failed") << "readFailed" << "perms failed:Netzwerk weg,sn?false,code?200,public_profile,email, uf=false";
        QTest::newRow("publish permissions failed")
            << "publishFailed" << "perms failed:Netzwerk weg,sn?false,code?200,public_profile,email, uf=false";
        QTest::newRow("read permissions updated") << "readUpdated" << "Perms updated:public_profile,email, uf=false";
        QTest::newRow("publish permissions updated") << "publishUpdated" << "Perms updated:public_profile,email, uf=false";
        QTest::newRow("permissions refreshed") << "refreshed" << "Perms refreshed, now:public_profile,email,uf=false";
        QTest::newRow("permission refresh failed")
            << "refreshFailed" << "Refresh permission failed:Netzwerk weg,sn?false,code?200,public_profile,email, uf=false";
        QTest::newRow("app invite opened") << "invite" << "App Invite OPENED! :quiznord://data?code=K7XP4Q";
    }
    void facebookEventsBecomeDiagnosticLines()
    {
        QFETCH(QString, event);
        QFETCH(QString, line);
        startQuiz("facebookEnabled=true\nfacebookAppId=4711\n");
        auto bar = buildBar<SocialSharing>();
        // Drops the lines written while building, so that the one line of the event is all that
        // remains to compare.
        area.setProperty("text", QString());
        const QStringList permissions{"public_profile", "email"};
        const QString message = "Netzwerk weg";
        // Emits through the base type, so the test uses just the signals that belong to the common
        // extension interface.
        SocialSharingExtension *fb = sharing;
        if (event == "loggedIn")
            emit fb->facebookLoggedIn();
        else if (event == "loggedOut")
            emit fb->facebookLoggedOut();
        else if (event == "loginCancelled")
            emit fb->facebookLoginCancelled();
        else if (event == "loginFailed")
            emit fb->facebookLoginFailed(message, 190, true);
        else if (event == "readFailed")
            emit fb->facebookReadPermissionsFailed(message, 200, false, permissions);
        else if (event == "publishFailed")
            emit fb->facebookPublishPermissionsFailed(message, 200, false, permissions);
        else if (event == "readUpdated")
            emit fb->facebookReadPermissionsUpdated(permissions);
        else if (event == "publishUpdated")
            emit fb->facebookPublishPermissionsUpdated(permissions);
        else if (event == "refreshed")
            emit fb->facebookPermissionsRefreshed(permissions);
        else if (event == "refreshFailed")
            emit fb->facebookPermissionRefreshFailed(message, 200, false, permissions);
        else
            emit fb->facebookAppInviteOpened("quiznord://data?code=K7XP4Q");
        QCOMPARE(linesOf(area), QStringList{line});
    }

    // What each control writes, as it presses and as its request reports.
    void outcomesBecomeDiagnosticLines_data()
    {
        // An empty outcome marks the rows in which pressing makes no request at all. For the
        // others the lines mix two moments: the tweet writes two lines on the press and the third
        // when the outcome arrives, while Facebook writes nothing until then.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("available"); // tweet sheet or generic share
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("facebook cancelled") << "Facebook" << true << "cancelled" << QStringList{"The Share Dialog was canceled."};
        QTest::newRow("facebook failed") << "Facebook" << true << "failed" << QStringList{"The Share Dialog has failed:abgelehnt"};
        QTest::newRow("facebook finished") << "Facebook" << true << "finished"
                                           << QStringList{"Successfully posted to share dialog:{\"postId\":\"17\"}"};
        QTest::newRow("tweet finished") << "Twitter" << true << "finished"
                                        << QStringList{"post twitter pic...", "Waiting for Twitter response...", "Twitter dialog finished."};
        QTest::newRow("tweet failed") << "Twitter" << true << "failed"
                                      << QStringList{"post twitter pic...", "Waiting for Twitter response...", "Twitter dialog failed."};
        QTest::newRow("tweet cancelled") << "Twitter" << true << "cancelled"
                                         << QStringList{"post twitter pic...", "Waiting for Twitter response...", "Twitter dialog canceled."};
        QTest::newRow("no tweet sheet") << "Twitter" << false << "" << QStringList{"post twitter pic...", "Twitter not available."};
        QTest::newRow("generic completed") << "Teilen" << true << "completed"
                                           << QStringList{"Sending generic share img intent...", "Did send generic share img intent.",
                                                          "Generic share with image completed."};
        QTest::newRow("no generic share") << "Teilen" << false << "" << QStringList{"Generic share doesn't work on this platform."};
    }
    void outcomesBecomeDiagnosticLines()
    {
        QFETCH(QString, control);
        QFETCH(bool, available);
        QFETCH(QString, outcome);
        QFETCH(QStringList, lines);
        startQuiz();
        // Both flags can share one column because a row presses a single control. They are set
        // before the press, which is when the answer matters.
        sharing->tweetSheetAvailable = available;
        sharing->genericShareAvailable = available;
        auto bar = buildBar<SocialSharing>();
        area.setProperty("text", QString());
        press(*bar, control);
        // Checked before first() is used below: the list is empty in the rows without an outcome.
        QCOMPARE(sharing->shares().size(), outcome.isEmpty() ? 0 : 1);
        if (!outcome.isEmpty()) {
            // The recorded pointer has to become null by itself once the request is deleted, as
            // the last check of this test relies on that. It is copied into a raw pointer here
            // just for reporting the outcome.
            ShareRequest *request = sharing->shares().first().request;
            QVERIFY(request);
            if (outcome == "cancelled")
                request->reportCancelled();
            else if (outcome == "failed")
                request->reportFailed("abgelehnt");
            else if (outcome == "finished")
                request->reportFinished("{\"postId\":\"17\"}");
            else
                request->reportCompleted();
        }
        QCOMPARE(linesOf(area), lines);
        // The request is gone after its one outcome.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deferred deletes normally wait for the event loop, which is not reached inside a test
        // function, so they were sent explicitly above. The empty outcome is tested first, because
        // first() may not be called on an empty list.
        QVERIFY(outcome.isEmpty() || !sharing->shares().first().request);
    }

    void withoutADebugAreaLinesAreDropped()
    {
        startQuiz("facebookEnabled=true\nfacebookAppId=4711\n");
        // Built by hand, since buildBar() would set the area before building.
        SocialSharing bar(quiz->model(), quiz->loader(), quiz->platform());
        bar.build();
        bar.twitterShare();
        emit sharing->facebookLoggedOut();
        bar.setDebugArea(&area);
        // The area is attached only now and stays empty: earlier lines are dropped, not kept for
        // later. The calls below show that the initialization and the tweet went out all the same.
        QCOMPARE(linesOf(area), QStringList{});
        QCOMPARE(sharing->calls(), (QStringList{"initFacebook 4711", "tweet"}));
    }

    // The tweet and the generic share carry the quiz's share image once it has loaded.
    void theShareImageGoesWithTweetAndGenericShare()
    {
        startQuiz();
        // The file has to exist before the bar is built, because building starts the loading.
        quiz->writeImage("assets/img/default/120.png", QSize(12, 12), Qt::blue);
        auto bar = buildBar<SocialSharing>();
        // Loading ends in two steps, and their order matters: first the worker threads finish,
        // then the events they posted are delivered to this thread. Sending events first could
        // find none posted yet, and the shares would go out without the image.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        bar->twitterShare();
        bar->genericShare();
        QCOMPARE(sharing->shares().at(0).image.size(), QSize(12, 12));
        const RecordingSocialSharing::Share &generic = sharing->shares().at(1);
        QCOMPARE(generic.image.size(), QSize(12, 12));
        // Looks at a pixel well inside the 12 by 12 image, because a matching size alone would not
        // prove that the content came along.
        QCOMPARE(generic.image.pixelColor(5, 5), QColor(Qt::blue));
        // Width and height are handed over as fixed values and do not follow the image, which is
        // just 12 by 12 here.
        QCOMPARE(generic.width, 378);
        QCOMPARE(generic.height, 560);
        QVERIFY(!generic.isHtml);
    }

    // No image file is written here, so loading yields nothing. The generic share is still made,
    // with a null image, and does not wait or fail.
    void withoutTheImageTheSharesGoOutEmpty()
    {
        startQuiz();
        auto bar = buildBar<SocialSharing>();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        bar->genericShare();
        QVERIFY(sharing->shares().at(0).image.isNull());
    }

    // On a device without the extension only WhatsApp works, and nothing is written.
    void unsupportedExtensionLeavesOnlyWhatsApp_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("opened");
        QTest::newRow("Facebook") << "Facebook" << 0;
        QTest::newRow("Twitter") << "Twitter" << 0;
        QTest::newRow("WhatsApp") << "WhatsApp" << 1;
        QTest::newRow("Teilen") << "Teilen" << 0;
    }
    void unsupportedExtensionLeavesOnlyWhatsApp()
    {
        QFETCH(QString, control);
        QFETCH(int, opened);
        startQuiz("facebookEnabled=true\nfacebookAppId=4711\n", false);
        // The image exists on purpose: the empty slot checked below then means that the bar did
        // not load it, not that there was nothing to load.
        quiz->writeImage("assets/img/default/120.png");
        auto bar = buildBar<SocialSharing>();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QVERIFY(bar->shareImage()->isEmpty());
        press(*bar, control);
        QCOMPARE(sharing->calls(), QStringList{});
        QCOMPARE(linesOf(area), QStringList{});
        // WhatsApp goes through the platform's address opener and not through the extension, which
        // is why it still works here.
        QCOMPARE(urls().opened().size(), opened);
        // The width still follows facebookEnabled, not the missing support. Only the calls and the
        // diagnostic lines stay away, the version line included.
        QCOMPARE(bar->socialButtonWidth(), 33);
    }

    // The other three controls stay silent even with the sound on. WhatsApp has a second row with
    // the sound off, which shows that its click obeys the model's setting.
    void onlyWhatsAppClicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("Facebook") << "Facebook" << true << QStringList{};
        QTest::newRow("Twitter") << "Twitter" << true << QStringList{};
        QTest::newRow("WhatsApp") << "WhatsApp" << true << QStringList{"click"};
        QTest::newRow("WhatsApp, sound off") << "WhatsApp" << false << QStringList{};
        QTest::newRow("Teilen") << "Teilen" << true << QStringList{};
    }
    void onlyWhatsAppClicks()
    {
        QFETCH(QString, control);
        QFETCH(bool, soundOn);
        QFETCH(QStringList, played);
        startQuiz("facebookEnabled=true\nfacebookAppId=4711\n");
        auto bar = buildBar<SocialSharing>();
        quiz->model().setSoundOn(soundOn);
        // Cleared just before the press, so that sounds from building the bar cannot count.
        sounds().clear();
        press(*bar, control);
        QCOMPARE(sounds().played(), played);
    }

    // The desktop's sharing: web share addresses, the clipboard and the mail composer.
    void theDesktopSharesThroughBrowserAndMail_data()
    {
        // The tweet's base address already has a query, lang=de, so the text is joined with &; the
        // Facebook address has none and starts one with ?. In all three the text's own & becomes
        // %26, so it cannot be taken for a separator.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("facebook") << "facebook"
                                  << QByteArray("http://127.0.0.1:9/fb?u=http%3A%2F%2F127.0.0.1%3A1%2Fteilen&quote=Gr%C3%BC%C3%9Fe%20%26%20mehr")
                                  << "finished";
        QTest::newRow("tweet") << "tweet" << QByteArray("http://127.0.0.1:9/tweet?lang=de&text=Gr%C3%BC%C3%9Fe%20%26%20mehr")
                               << "finished";
        QTest::newRow("generic") << "generic" << QByteArray("mailto:?subject=Quiz%20Nord&body=Gr%C3%BC%C3%9Fe%20%26%20mehr")
                                 << "completed";
    }
    void theDesktopSharesThroughBrowserAndMail()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, address);
        QFETCH(QString, outcome);
        Platform platform;
        // The outcome is scheduled on this clock, so with mock time the test itself decides when
        // it arrives, through runDue().
        platform.clock().setMockTime(TestQuiz::START_TIME);
        RecordingUrlOpener urls;
        // Built on the opener and the clock declared above it, which therefore outlive it when the
        // locals are destroyed in reverse order.
        DesktopSocialSharing desktop(urls, platform.clock(), "http://127.0.0.1:9/fb", "http://127.0.0.1:9/tweet?lang=de");
        QVERIFY(desktop.isSupported());
        // A known text, so that an untouched clipboard can be told from one that was written to.
        QGuiApplication::clipboard()->setText("vorher");
        const QString text = "Grüße & mehr";
        ShareRequest *request = nullptr;
        if (kind == "facebook")
            request = desktop.showFacebookShareDialog("Quiz Nord", text, "http://127.0.0.1:1/teilen", "http://127.0.0.1:1/icon.png");
        else if (kind == "tweet")
            request = desktop.showTweetSheetWithImage(text, QImage());
        else
            request = desktop.shareGenericMessageWithImage("Quiz Nord", text, false, QImage(), 378, 560, "thefilename.jpg");
        QVERIFY(request);
        QStringList reported;
        // The connections can be made only once the request has been returned. An outcome reported
        // inside the call would be missed, so it must come later. Failures are collected too and
        // would show up as a wrong entry.
        connect(request, &ShareRequest::finished, this, [&] { reported << "finished"; });
        connect(request, &ShareRequest::completed, this, [&] { reported << "completed"; });
        connect(request, &ShareRequest::failed, this, [&] { reported << "failed"; });
        QCOMPARE(urls.opened().size(), 1);
        QCOMPARE(urls.opened().first().toEncoded(), address);
        // Only the generic share puts the text on the clipboard, next to opening the mail
        // composer; the two web shares leave the earlier content alone.
        QCOMPARE(QGuiApplication::clipboard()->text(), kind == "generic" ? text : QString("vorher"));
        // The outcome comes later, never while the request is being made.
        QCOMPARE(reported, QStringList{});
        // The mock time is not moved forward by this test before the call, and exactly one outcome
        // has to be reported.
        platform.clock().runDue();
        QCOMPARE(reported, QStringList{outcome});
    }

    // A local run points the two web share addresses elsewhere from the command line.
    void theShareAddressesComeFromTheCommandLine_data()
    {
        // An option that is not given leaves its address empty. The second row puts a link before
        // the option: the link is accepted without a problem being noted and does not disturb the
        // option after it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("facebook");
        QTest::addColumn<QString>("twitter");
        QTest::newRow("both") << QStringList{"quiz", "--facebook-share-url", "http://127.0.0.1:9/fb", "--twitter-share-url",
                                             "http://127.0.0.1:9/tw"}
                              << "http://127.0.0.1:9/fb" << "http://127.0.0.1:9/tw";
        QTest::newRow("with a link") << QStringList{"quiz", "allgemeinquiz://data?code=K7", "--twitter-share-url", "http://127.0.0.1:9/tw"}
                                     << "" << "http://127.0.0.1:9/tw";
        QTest::newRow("none") << QStringList{"quiz"} << "" << "";
    }
    void theShareAddressesComeFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, facebook);
        QFETCH(QString, twitter);
        const CommandLine options = CommandLine::parse(arguments);
        QCOMPARE(options.problems, QStringList{});
        QCOMPARE(options.facebookShareUrl, facebook);
        QCOMPARE(options.twitterShareUrl, twitter);
    }

    // Leaves out the two address arguments, so the constructor's defaults apply. Both start their
    // query with ?, and "a b" becomes a%20b. Title and image address do not appear in the Facebook
    // address, which carries just u and quote. The clock is not run, so no outcome is looked at
    // here.
    void theDesktopUsesThePublicAddressesByDefault()
    {
        Platform platform;
        platform.clock().setMockTime(TestQuiz::START_TIME);
        RecordingUrlOpener urls;
        DesktopSocialSharing desktop(urls, platform.clock());
        desktop.showTweetSheetWithImage("a b", QImage());
        desktop.showFacebookShareDialog("Quiz", "a b", "http://127.0.0.1:1/", "");
        QCOMPARE(urls.opened().at(0).toEncoded(), QByteArray("https://twitter.com/intent/tweet?text=a%20b"));
        QCOMPARE(urls.opened().at(1).toEncoded(),
                 QByteArray("https://www.facebook.com/sharer/sharer.php?u=http%3A%2F%2F127.0.0.1%3A1%2F&quote=a%20b"));
    }
};

// Unlike a guiless main this provides a GUI application object, which QGuiApplication::clipboard()
// in the desktop test needs.
QTEST_MAIN(TestSharing)
#include "tst_sharing.moc"
