#include "AbstractMain.h"

#include "AppServices.h"
#include "DynamicSuperSplashScreen.h"
#include "data/ModelLocator.h"
#include "platform/AppInvocation.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"
#include "views/AbstractView.h"

namespace {
// The application object QML sees as "App".
AbstractMain *currentMain = nullptr;
}

AbstractMain::AbstractMain(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    // The start-up image is chosen before anything else; asking for the device class creates the model.
    model = &services.model();
    DynamicSuperSplashScreen splash(*model, m_services.platform().device());
    splash.choose();
    m_splashImage = splash.imageUrlFor(m_services.platform().device().dpiClass());
    currentMain = this;
}

AbstractMain::~AbstractMain()
{
    // A newer application object may have taken the slot, and its entry must survive the
    // destruction of an older one.
    if (currentMain == this)
        currentMain = nullptr;
}

AbstractMain *AbstractMain::current()
{
    return currentMain;
}

void AbstractMain::start(const QStringList &arguments)
{
    onPreinitialize();
    onInitialize();
    // The link that opened the app is taken before the first screen is built, whose layout is built with
    // it: the first home screen finds the code and opens the join screen at once.
    onInvoke(arguments);
    // The first screen is built under the start-up image and comes on stage when the image goes.
    m_navigator.coverStage();
    if (!m_firstView.isEmpty())
        m_navigator.pushView(m_firstView);
    m_services.platform().clock().singleShot(SPLASH_MINIMUM_MS, this, [this] {
        m_splashVisible = false;
        emit splashVisibleChanged();
        m_navigator.uncoverStage();
    });
}

QSize AbstractMain::windowSize() const
{
    return m_services.platform().device().screenResolution();
}

void AbstractMain::onPreinitialize()
{
    if (m_invocationSource)
        connect(m_invocationSource, &AppInvocation::invoked, this, &AbstractMain::onInvoke);
}

void AbstractMain::onInitialize()
{
    model->setRuntimeDPI(m_services.platform().device().dpiClass());
    model->setApplicationDPI(APPLICATION_DPI);
}

QString AbstractMain::invitationCode(const QString &url)
{
    QString rest = url;
    const qsizetype slashes = rest.indexOf(QLatin1String("//"));
    if (slashes >= 0)
        rest = rest.mid(slashes + 2);
    const qsizetype marker = rest.indexOf(QLatin1String("data?code="));
    if (marker >= 0)
        rest.remove(marker, 10);
    return rest;
}

void AbstractMain::onInvoke(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return;
    model->setCodeToInvoke(invitationCode(arguments.first()));
    // Each invocation has its own timer; the first to fire delivers the newest code.
    m_services.platform().clock().singleShot(INVOKE_DELAY_MS, this, [this] { onTimerComplete(); });
}

void AbstractMain::onTimerComplete()
{
    const QString code = model->codeToInvoke();
    // Two invocations within the delay start two timers; the first clears the code, so the second
    // ends here and pushes no second screen.
    if (code.isEmpty())
        return;
    m_navigator.pushView(QStringLiteral("JoinGroupView"), {{QStringLiteral("code"), code}});
    model->setCodeToInvoke(QString());
}

void AbstractMain::onActivated()
{
    auto *view = qobject_cast<AbstractView *>(m_navigator.activeView());
    // An activation before the database is ready is dropped, not kept for later.
    if (view && m_services.loader().databaseReady())
        view->onActivated();
}
