#include "QmlShell.h"

#include "AbstractMain.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "util/HighDPIBitmapSource.h"
#include "util/ImageSlot.h"
#include "util/ImageSlotProvider.h"
#include "util/PropertyFileLoader.h"
#include "component/AbstractMsg.h"
#include "component/OrvoInput.h"
#include "util/PropertyColors.h"
#include "views/AbstractView.h"
#include "views/BrandLayout.h"

#include <QQuickWindow>

namespace {
constexpr const char *kUri = "Quiz.Core";
}

QmlShell::QmlShell(AbstractMain &main)
    : m_main(main)
{
    prepare(m_engine, main);
}

void QmlShell::prepare(QQmlEngine &engine, AbstractMain &main)
{
    static bool typesRegistered = false;
    if (!typesRegistered) {
        typesRegistered = true;
        qmlRegisterUncreatableType<AbstractView>(kUri, 1, 0, "AbstractView", QStringLiteral("screens are built by the navigator"));
        qmlRegisterUncreatableType<ViewNavigator>(kUri, 1, 0, "ViewNavigator", QStringLiteral("one navigator per app"));
        qmlRegisterUncreatableType<ImageSlot>(kUri, 1, 0, "ImageSlot", QStringLiteral("slots belong to the property loader"));
        qmlRegisterType<HighDPIBitmapSource>(kUri, 1, 0, "HighDPIBitmapSource");
        qmlRegisterUncreatableType<Popup>(kUri, 1, 0, "Popup", QStringLiteral("pop-ups are opened by screens"));
        qmlRegisterUncreatableType<AbstractMsg>(kUri, 1, 0, "AbstractMsg", QStringLiteral("dialogs are opened by screens"));
        qmlRegisterUncreatableType<AbstractQuestionMsg>(kUri, 1, 0, "AbstractQuestionMsg", QStringLiteral("dialogs are opened by screens"));
        qmlRegisterUncreatableType<OrvoInput>(kUri, 1, 0, "OrvoInput", QStringLiteral("fields belong to screens and dialogs"));
        qmlRegisterSingletonType<PropertyColors>(kUri, 1, 0, "PropertyColors", [](QQmlEngine *, QJSEngine *) -> QObject * { return new PropertyColors; });
        qmlRegisterSingletonType<BrandLayout>(kUri, 1, 0, "BrandLayout", [](QQmlEngine *, QJSEngine *) -> QObject * { return new BrandLayout; });
        qmlRegisterSingletonInstance(kUri, 1, 0, "ModelLocator", ModelLocator::getInstance());
        qmlRegisterSingletonInstance(kUri, 1, 0, "PropertyFileLoader", PropertyFileLoader::getInstance());
        qmlRegisterSingletonInstance(kUri, 1, 0, "App", &main);
    }
    // Shared instances are the same objects for every engine; QML must not take ownership of them.
    QQmlEngine::setObjectOwnership(ModelLocator::getInstance(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(PropertyFileLoader::getInstance(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&main, QQmlEngine::CppOwnership);
    engine.addImageProvider(QStringLiteral("slots"), new ImageSlotProvider([](const QString &name) {
        return PropertyFileLoader::getInstance()->slot(name);
    }));
}

QQuickWindow *QmlShell::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

bool QmlShell::show()
{
    m_engine.load(QUrl(QStringLiteral("qrc:/Quiz/qml/Main.qml")));
    if (m_engine.rootObjects().isEmpty())
        return false;
    if (QQuickWindow *window = this->window()) {
        Platform::device().setStageSize(window->size());
        QObject::connect(window, &QQuickWindow::widthChanged, window, [window] { Platform::device().setStageSize(window->size()); });
        QObject::connect(window, &QQuickWindow::heightChanged, window, [window] { Platform::device().setStageSize(window->size()); });
    }
    return true;
}
