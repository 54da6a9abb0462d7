#include "HomeServices.h"

namespace {
HomeServices defaults()
{
    HomeServices services;
    // Identity and group clients: UIDHelper::getUID and HighscoreGroupHelper::loadAllHighscoreGroupsForUid.
    // Until they are wired here the home screen goes on without a uid and without groups.
    services.fetchUid = [](std::function<void(const QString &)>, std::function<void()> failed) { failed(); };
    services.loadHighscoreGroups = [](const QString &) {};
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
    instance() = defaults();
}
