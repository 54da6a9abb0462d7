#include "ClientFixture.h"

#include "BackendProcess.h"
#include "TestQuiz.h"

#include "platform/SqlConnection.h"
#include "util/PropertyFileLoader.h"
#include "data/ModelLocator.h"
#include "util/ServiceClient.h"
#include "util/UIDHelper.h"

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
    QTRY_VERIFY_WITH_TIMEOUT(!client.http()->isRunning(), 10000);
    // Answers given without a request, and anything the answer queued, are posted events.
    QCoreApplication::sendPostedEvents();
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
