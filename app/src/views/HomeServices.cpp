/*
 * Keeps the start-up service calls in one process-wide object of replaceable functions, first
 * filled by defaults(). The default calls build their client on the heap under the application
 * object, so a request can outlive the screen that began it, and each client deletes itself from
 * its own callback.
 */
#include "HomeServices.h"

#include "util/HighscoreGroupHelper.h"
#include "util/UIDHelper.h"

#include <QCoreApplication>

#include <memory>

namespace {
HomeServices defaults()
{
    HomeServices services;
    // Each client serves one request and goes when it has answered, with success or with an error.
    services.fetchUid = [](std::function<void(const QString &)> ready, std::function<void()> failed) {
        // The failure callback goes into the constructor, before the client's address is known, so
        // both callbacks share a holder that is filled by the assignment below.
        auto client = std::make_shared<UIDHelper *>(nullptr);
        *client = new UIDHelper(
            [client, failed] {
                (*client)->deleteLater();
                if (failed)
                    failed();
            },
            QCoreApplication::instance());
        (*client)->getUID([client, ready](const QString &uid) {
            (*client)->deleteLater();
            if (ready)
                ready(uid);
        });
    };
    services.loadHighscoreGroups = [](const QString &uid) {
        auto *helper = new HighscoreGroupHelper(QCoreApplication::instance());
        helper->loadAllHighscoreGroupsForUid(
            uid, [helper](const auto &) { helper->deleteLater(); }, [helper] { helper->deleteLater(); });
    };
    return services;
}
} // namespace

HomeServices &HomeServices::instance()
{
    static HomeServices services = defaults();
    return services;
}

void HomeServices::reset()
{
    // Assigns into the existing object, so references taken from instance() stay valid.
    instance() = defaults();
}
