/*
 * Gives the navigator one entry per screen: a name, the QML file of that name and a factory that
 * builds the C++ view. The name is also the key that screens pass to hasView and pushView, so a
 * renamed screen needs the same change there and in its QML file.
 */
#include "ViewRegistration.h"

#include "AboutView.h"
#include "ContactView.h"
#include "CreateGroupView.h"
#include "EnterNameView.h"
#include "GameView.h"
#include "HighscoreGroupSelectView.h"
#include "HighscoreView.h"
#include "HomeView.h"
#include "ImpressumView.h"
#include "JoinGroupView.h"
#include "SettingsView.h"
#include "WonView.h"
#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"

namespace {
template<typename View>
void add(ViewNavigator &navigator, const ViewContext &context, const char *name)
{
    // The lambda holds its own copy of context, which copies the references and not the services,
    // so it can run after the caller's ViewContext is gone.
    navigator.registerView(QLatin1String(name), QUrl(QStringLiteral("qrc:/Quiz/qml/views/%1.qml").arg(QLatin1String(name))),
                           [context] { return new View(context); });
}
} // namespace

void registerViews(ViewNavigator &navigator, const ViewContext &context)
{
    ModelLocator &model = context.model;
    // The device class is asked for at each call of the source, not fixed at registration.
    navigator.setDeviceClassSource([&model] { return model.detectDevice(); });
    add<HomeView>(navigator, context, "HomeView");
    add<SettingsView>(navigator, context, "SettingsView");
    add<GameView>(navigator, context, "GameView");
    add<WonView>(navigator, context, "WonView");
    add<AboutView>(navigator, context, "AboutView");
    add<ImpressumView>(navigator, context, "ImpressumView");
    add<ContactView>(navigator, context, "ContactView");
    // The highscore screens.
    add<HighscoreGroupSelectView>(navigator, context, "HighscoreGroupSelectView");
    add<CreateGroupView>(navigator, context, "CreateGroupView");
    add<JoinGroupView>(navigator, context, "JoinGroupView");
    add<HighscoreView>(navigator, context, "HighscoreView");
    add<EnterNameView>(navigator, context, "EnterNameView");
}
