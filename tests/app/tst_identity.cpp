/*
 * Checks how the app obtains a uid and when it trusts the answer. The answer is the hex form of
 * "uid#digest", the digest being the MD5 of the salt followed by the uid; UIDHelper recomputes it,
 * and on a match reports the uid and stores it in the table player_uid. answerOf and digestOf
 * build such answers without using UIDHelper, and storedPlayers reads back what reached the
 * database. The answers come from a FixedAnswerServer, or in one test from a real BackendProcess.
 * Further tests cover the home screen's reaction to a rejected answer and the check of email
 * addresses.
 */
#include "BackendProcess.h"
#include "ClientFixture.h"
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/SqlConnection.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "util/ServiceSalts.h"
#include "util/UIDHelper.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "views/HomeView.h"
#include "views/ViewRegistration.h"

#include <QCryptographicHash>
#include <QTest>

namespace {
// Gives the UTF-8 bytes in lowercase hex, two digits a byte: "zäh" has four bytes and becomes
// "7ac3a468".
QByteArray answerOf(const QString &text)
{
    return text.toUtf8().toHex();
}
// The uid salt of the back end's default configuration: 19 characters, 21 bytes in UTF-8.
const QString UID_SALT = QStringLiteral("Quiz-Ident!2024:äß?");
// The salt stands before the uid and both are hashed as UTF-8. The result is 32 lowercase hex
// digits, and the check compares them by case.
QString digestOf(const QString &uid)
{
    return QString::fromLatin1(QCryptographicHash::hash((UID_SALT + uid).toUtf8(), QCryptographicHash::Md5).toHex());
}
// Returns the players that have a uid; a row whose uid is NULL is left out, so an empty list means
// that no uid was stored.
QList<SqlConnection::Row> storedPlayers(TestQuiz &quiz)
{
    QList<SqlConnection::Row> rows;
    quiz.loader().dbConnection()->execute(QStringLiteral("SELECT username, email, uid FROM player_uid WHERE uid IS NOT NULL"), {},
                                                               [&](const SqlConnection::Result &r) { rows = r.rows; });
    // The result function writes into the local rows, so it must have run before this function
    // returns.
    quiz.loader().dbConnection()->waitForIdle();
    return rows;
}
} // namespace

class TestIdentity : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void saltsAreTheBackEndDefaultsUnlessOverridden()
    {
        QCOMPARE(ServiceSalts::builtInScore(), QStringLiteral("Kq4wZ8nR2tX"));
        QCOMPARE(ServiceSalts::builtInUid(), UID_SALT);
        QCOMPARE(UID_SALT.size(), 19);
        // ä and ß take two bytes each, the other 17 characters one: 17 + 4 = 21. A source file
        // read in the wrong encoding would show here.
        QCOMPARE(UID_SALT.toUtf8().size(), 21);
        // The variable belongs to the whole process, so it is removed again before later tests
        // compute digests. The salt is looked up at each call: the change and its removal both
        // take effect at once.
        qputenv("QUIZ_UID_SALT", "anderes Salz");
        QCOMPARE(UIDHelper::sharedSecret(), QStringLiteral("anderes Salz"));
        qunsetenv("QUIZ_UID_SALT");
        QCOMPARE(UIDHelper::sharedSecret(), UID_SALT);
        QCOMPARE(HighscoreHelper::sharedSecret(), QStringLiteral("Kq4wZ8nR2tX"));
    }

    void answersAreVerifiedByTheirChecksum_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("uid"); // null: rejected
        const QString uid = QStringLiteral("4f1c0a9e");
        QTest::newRow("uid and checksum") << answerOf(uid + "#" + digestOf(uid)) << uid;
        // The case of the outer hex digits does not matter, since they decode to the same bytes;
        // the case of the digest inside does, as the row "capital digest" shows.
        QTest::newRow("capital hex digits in the answer") << answerOf(uid + "#" + digestOf(uid)).toUpper() << uid;
        QTest::newRow("third part ignored") << answerOf(uid + "#" + digestOf(uid) + "#extra") << uid;
        QTest::newRow("uid outside ASCII") << answerOf("zäh#" + digestOf("zäh")) << QStringLiteral("zäh");
        QTest::newRow("no #") << answerOf(uid + digestOf(uid)) << QString();
        QTest::newRow("capital digest") << answerOf(uid + "#" + digestOf(uid).toUpper()) << QString();
        // Well formed, but computed with "x" as the salt, so just the comparison of the digests
        // can reject it.
        QTest::newRow("digest of another salt") << answerOf(uid + "#" + HighscoreHelper::generateChecksum(uid, "x")) << QString();
        // The digest is right for an empty uid, yet an empty uid is not accepted.
        QTest::newRow("empty uid") << answerOf("#" + digestOf("")) << QString();
        // One hex digit is missing at the end, which leaves half a byte.
        QTest::newRow("odd length") << answerOf(uid + "#" + digestOf(uid)).chopped(1) << QString();
        // QByteArray::fromHex skips characters that are not hex digits and would find a valid
        // answer behind "zz"; the row demands that the whole answer be hex.
        QTest::newRow("not hex") << QByteArray("zz") + answerOf(uid + "#" + digestOf(uid)) << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("a login page") << QByteArray("<html><body>Willkommen im WLAN</body></html>") << QString();
    }
    void answersAreVerifiedByTheirChecksum()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, uid);
        FixedAnswerServer server({{body}});
        startQuizAgainst(*quiz, server.base());
        // Name and email are set before the request because the stored row holds them next to the
        // uid.
        quiz->model().setUsername(QStringLiteral("Anna"));
        quiz->model().setEmail(QStringLiteral("anna@example.org"));
        int errors = 0;
        QStringList ready;
        UIDHelper helper(quiz->model(), quiz->loader(), [&] { ++errors; });
        // Has to be announced before the message comes. The test also fails if the message stays
        // out, so this checks that a rejection is logged.
        if (uid.isNull())
            QTest::ignoreMessage(QtCriticalMsg, "UID checksum not equals!");
        helper.getUID([&](const QString &issued) { ready.append(issued); });
        settle(*quiz, helper);

        // value(0) gives an empty request if none arrived, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(server.requests().value(0).target, "/uid?quizId=allgemeinwissen");
        QCOMPARE(errors, uid.isNull() ? 1 : 0);
        // A list instead of a counter shows both that the function ran once and which uid it was
        // given.
        QCOMPARE(ready, uid.isNull() ? QStringList() : QStringList{uid});
        QCOMPARE(helper.uid(), uid.isNull() ? QString() : uid);
        const QList<SqlConnection::Row> stored = storedPlayers(*quiz);
        // Guards the access to stored[0] below and shows that a rejected uid leaves no row.
        QCOMPARE(stored.size(), uid.isNull() ? 0 : 1);
        if (!uid.isNull()) {
            QCOMPARE(stored[0].value("uid").toString(), uid);
            QCOMPARE(stored[0].value("username").toString(), QStringLiteral("Anna"));
            QCOMPARE(stored[0].value("email").toString(), QStringLiteral("anna@example.org"));
        }
    }

    void aFailedRequestCallsTheErrorFunctionOnly()
    {
        FixedAnswerServer server({{QByteArray(), 404}});
        startQuizAgainst(*quiz, server.base());
        int errors = 0;
        int ready = 0;
        UIDHelper helper(quiz->model(), quiz->loader(), [&] { ++errors; });
        helper.getUID([&](const QString &) { ++ready; });
        settle(*quiz, helper);
        QCOMPARE(errors, 1);
        QCOMPARE(ready, 0);
        // The error function may be left out; the failure then ends without a call, and ready
        // stays at 0.
        UIDHelper withoutErrorFunction(quiz->model(), quiz->loader());
        withoutErrorFunction.getUID([&](const QString &) { ++ready; });
        settle(*quiz, withoutErrorFunction);
        QCOMPARE(ready, 0);
    }

    void theBackEndIssuesAUidThatPassesTheCheck()
    {
        // Declared before the back end and so destroyed after it: the process has its directory
        // for as long as it runs.
        QTemporaryDir dir;
        BackendProcess backend(dir.path());
        QVERIFY(backend.port() != 0);
        startQuizAgainst(*quiz, backend.base());
        QString issued;
        UIDHelper helper(quiz->model(), quiz->loader());
        helper.getUID([&](const QString &uid) { issued = uid; });
        settle(*quiz, helper);
        // The uid passed the app's own check of the digest, so both sides agree on the salt and on
        // the form of the answer.
        QCOMPARE(issued.size(), 32);
        QCOMPARE(storedPlayers(*quiz).value(0).value("uid").toString(), issued);
    }

    // The first home screen asks for a uid when the database holds none; an answer that fails its check
    // (here a Wi-Fi login page) still ends the settings step, and the menu comes.
    void aRejectedAnswerEndsTheHomeScreensSettingsStep_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("verified");
        const QString uid = QStringLiteral("9e0a1c4f");
        QTest::newRow("verified") << answerOf(uid + "#" + digestOf(uid)) << true;
        QTest::newRow("a login page") << QByteArray("<html><body>Willkommen im WLAN</body></html>") << false;
        // A well-formed answer must be turned down just like the login page, which is no hex at
        // all.
        QTest::newRow("another salt") << answerOf(uid + "#" + HighscoreHelper::generateChecksum(uid, "x")) << false;
    }
    void aRejectedAnswerEndsTheHomeScreensSettingsStep()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, verified);
        FixedAnswerServer server({{body}});
        quiz->installShippedDatabase();
        // Advertising on: the menu waits for the settings step and the advertising check.
        quiz->writeProperties(BackendProcess::properties(server.base(), "displayAd=true\ntrackingMethod=external\n"
                                                                        "checkurl=http://127.0.0.1:1/version\n"));
        ViewNavigator navigator;
        registerViews(navigator, quiz->viewContext());
        if (!verified)
            QTest::ignoreMessage(QtCriticalMsg, "UID checksum not equals!");
        navigator.pushView(QStringLiteral("HomeView"));
        auto *home = qobject_cast<HomeView *>(navigator.activeView());
        QVERIFY(home);
        // Starts the home screen by hand; the request for the uid follows from it, as the database
        // installed above holds none.
        home->creationComplete();
        QTRY_VERIFY(home->isLoadSettingsDone());
        QCOMPARE(server.requests().value(0).target, "/uid?quizId=allgemeinwissen");
        // On a rejection the settings step is done all the same, but the model keeps an empty uid.
        QCOMPARE(quiz->model().uid(), verified ? QStringLiteral("9e0a1c4f") : QString());
        quiz->platform().clock().advance(250); // the home screen's poll of the settings step
        QTRY_VERIFY(home->innerContentVisible());
        // The menu can be visible while the uid is still being written.
        quiz->loader().dbConnection()->waitForIdle();
        QCOMPARE(storedPlayers(*quiz).size(), verified ? 1 : 0);
    }

    void emailCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("lowercase") << "anna.berg-1_x@mail.example.de" << true;
        QTest::newRow("capitals early in the local part") << "ANna@web.de" << true;
        QTest::newRow("ending of five letters") << "anna@web.abcde" << true;
        // Passes for the same reason: text before and after the address is ignored, so a valid
        // result does not mean that the whole text is an address.
        QTest::newRow("text around the address") << "Mail: anna@web.de!" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("capital right before @") << "annA@web.de" << false;
        QTest::newRow("capitals in the domain") << "anna@Web.de" << false;
        QTest::newRow("capital ending") << "anna@web.DE" << false;
        QTest::newRow("_ in the domain") << "anna@we_b.de" << false;
        QTest::newRow("no dot after @") << "anna@localhost" << false;
        // The ending needs at least two letters.
        QTest::newRow("one-letter ending") << "anna@web.d" << false;
        QTest::newRow("no @") << "anna.web.de" << false;
        // Letters outside ASCII count as little as capitals do; the ü further left would not
        // matter by itself.
        QTest::newRow("umlaut right before @") << "jürgenä@web.de" << false;
    }
    void emailCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(UIDHelper::isValidEmail(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
