/*
 * Makes the app's asynchronous service helpers usable as plain calls: a function starts one
 * request on a local helper, and settle() runs the event loop until its answer has been handled.
 * The quiz must first be pointed at a back end with startQuizAgainst(). The callbacks write to
 * local variables by reference, so settle() has to come before the return.
 */
#include "ClientFixture.h"

#include "BackendProcess.h"
#include "TestQuiz.h"

#include "platform/SqlConnection.h"
#include "util/PropertyFileLoader.h"
#include "data/ModelLocator.h"
#include "data/HighscoreGroupRecord.h"
#include "util/HighscoreGroupHelper.h"
#include "util/ServiceClient.h"
#include "util/UIDHelper.h"

#include <QTcpServer>
#include <QTest>

void startQuizAgainst(TestQuiz &quiz, const QString &base, const QByteArray &extra)
{
    quiz.writeProperties(BackendProcess::properties(base, extra));
    quiz.installShippedDatabase();
    PropertyFileLoader *loader = &quiz.loader();
    loader->openDatabase([] {});
    loader->dbConnection()->waitForIdle();
}

void settle(TestQuiz &quiz, const ServiceClient &client)
{
    // On a timeout the macro records the failure and leaves only this function; the caller carries
    // on.
    QTRY_VERIFY_WITH_TIMEOUT(!client.http()->isRunning(), 10000);
    // Answers given without a request, and anything the answer queued, are posted events.
    QCoreApplication::sendPostedEvents();
    // The events just delivered may have queued database work, whose own results need the second
    // round of posting.
    quiz.loader().dbConnection()->waitForIdle();
    QCoreApplication::sendPostedEvents();
}

QString newPlayer(TestQuiz &quiz)
{
    QString issued;
    UIDHelper helper(quiz.model(), quiz.loader());
    helper.getUID([&](const QString &uid) { issued = uid; });
    settle(quiz, helper);
    quiz.model().setUid(issued);
    return issued;
}

HighscoreGroupRecord createGroup(TestQuiz &quiz, const QString &uid, const QString &title)
{
    HighscoreGroupRecord created;
    HighscoreGroupHelper helper(quiz.model(), quiz.loader());
    // A missing group becomes an empty record.
    helper.createNewHighscoreGroup(uid, title, [&](const auto &group) { created = group.value_or(HighscoreGroupRecord()); }, {});
    settle(quiz, helper);
    return created;
}

void joinGroup(TestQuiz &quiz, const QString &uid, const QString &code)
{
    HighscoreGroupHelper helper(quiz.model(), quiz.loader());
    helper.joinHighscoreGroup(uid, code, {}, [] { QFAIL("join failed"); });
    settle(quiz, helper);
}

quint16 freePort()
{
    // Port 0 lets the system choose; the probe gives the port up when it goes out of scope.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
