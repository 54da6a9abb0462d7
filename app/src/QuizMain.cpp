/*
 * Configures the application for a quiz: the constructor names the first view and registers the
 * views before start() pushes one, and activations are routed only from initialisation on.
 */
#include "QuizMain.h"

#include "AppServices.h"
#include "platform/Platform.h"
#include "views/ViewRegistration.h"

QuizMain::QuizMain(AppServices &services, QObject *parent)
    : AbstractMain(services, parent)
{
    setFirstView(QStringLiteral("HomeView"));
    setSplashScaleMode(QStringLiteral("zoom"));
    registerViews(*navigator(), services.viewContext());
}

void QuizMain::onInitialize()
{
    AbstractMain::onInitialize();
    connect(&services().platform().lifecycle(), &AppLifecycle::activated, this, &AbstractMain::onActivated);
}
