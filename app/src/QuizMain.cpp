#include "QuizMain.h"

#include "platform/Platform.h"
#include "views/ViewRegistration.h"

QuizMain::QuizMain(QObject *parent)
    : AbstractMain(parent)
{
    setFirstView(QStringLiteral("HomeView"));
    setSplashScaleMode(QStringLiteral("zoom"));
    registerViews(*navigator());
}

void QuizMain::onInitialize()
{
    AbstractMain::onInitialize();
    connect(&Platform::lifecycle(), &AppLifecycle::activated, this, &AbstractMain::onActivated);
}
