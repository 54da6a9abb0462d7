/*
 * Gives QML the application object and the property loader as singletons while C++ keeps ownership
 * of both.
 */
#include "QmlSingletons.h"

#include <QJSEngine>

namespace {
template <class T>
T *keptByCpp(T *object)
{
    // Null is passed on as it is, since there may be no application object.
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
} // namespace

AbstractMain *AppSingleton::create(QQmlEngine *, QJSEngine *)
{
    return keptByCpp(AbstractMain::current());
}

PropertyFileLoader *PropertyFileLoaderSingleton::create(QQmlEngine *, QJSEngine *)
{
    return keptByCpp(PropertyFileLoader::getInstance());
}
