/*
 * Runs each back-end request on a helper object of its own, which the answer callbacks release
 * with deleteLater. Helpers for player ids and groups hang on the application object, so they can
 * outlive this one. The score sender has no parent: m_unsentSender tracks it and the destructor
 * deletes it.
 */
#include "BackendClients.h"

#include "HighscoreGroupHelper.h"
#include "UIDHelper.h"
#include "UnsentScoreSender.h"
#include "data/ModelLocator.h"

#include <QCoreApplication>

#include <memory>

void BackendClients::fetchUid(std::function<void(const QString &)> ready, std::function<void()> failed)
{
    // The failure callback is built before the helper exists, so both callbacks share this cell,
    // filled once the constructor returns.
    auto client = std::make_shared<UIDHelper *>(nullptr);
    *client = new UIDHelper(
        m_model, m_loader,
        [client, failed = std::move(failed)] {
            (*client)->deleteLater();
            if (failed)
                failed();
        },
        QCoreApplication::instance());
    (*client)->getUID([client, ready = std::move(ready)](const QString &uid) {
        (*client)->deleteLater();
        if (ready)
            ready(uid);
    });
}

void BackendClients::fetchUidIntoModel(std::function<void()> ready, std::function<void()> failed)
{
    fetchUid(
        [&model = m_model, ready = std::move(ready)](const QString &uid) {
            model.setUid(uid);
            if (ready)
                ready();
        },
        std::move(failed));
}

void BackendClients::loadHighscoreGroups(const QString &uid)
{
    auto *helper = new HighscoreGroupHelper(m_model, m_loader, QCoreApplication::instance());
    helper->loadAllHighscoreGroupsForUid(
        uid, [helper](const auto &) { helper->deleteLater(); }, [helper] { helper->deleteLater(); });
}

BackendClients::~BackendClients()
{
    delete m_unsentSender.data();
}

void BackendClients::sendUnsentScores(std::function<void(int saved)> done)
{
    // The pointer clears only when the deferred deletion has run, so a call made from inside done
    // still gets -1.
    if (m_unsentSender) {
        if (done)
            done(-1);
        return;
    }
    // Assigned before sendAll, because the callback copies this pointer.
    m_unsentSender = new UnsentScoreSender(m_model, m_loader);
    m_unsentSender->sendAll([sender = m_unsentSender, done = std::move(done)](int saved) {
        if (sender)
            sender->deleteLater();
        if (done)
            done(saved);
    });
}
