#include "ViewRegistration.h"

#include "AboutView.h"
#include "ContactView.h"
#include "GameView.h"
#include "HomeView.h"
#include "ImpressumView.h"
#include "SettingsView.h"
#include "WonView.h"
#include "platform/ViewNavigator.h"

namespace {
template<typename View>
void add(ViewNavigator &navigator, const char *name)
{
    navigator.registerView(QLatin1String(name), QUrl(QStringLiteral("qrc:/Quiz/qml/views/%1.qml").arg(QLatin1String(name))),
                           [] { return new View; });
}
} // namespace

void registerViews(ViewNavigator &navigator)
{
    add<HomeView>(navigator, "HomeView");
    add<SettingsView>(navigator, "SettingsView");
    add<GameView>(navigator, "GameView");
    add<WonView>(navigator, "WonView");
    add<AboutView>(navigator, "AboutView");
    add<ImpressumView>(navigator, "ImpressumView");
    add<ContactView>(navigator, "ContactView");
}
