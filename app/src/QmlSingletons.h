#pragma once

#include "AbstractMain.h"
#include "util/PropertyFileLoader.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// Hands shared objects that have a default constructor to QML as singletons. Qt 6.4 builds such a type
// itself and ignores its own create(), so these wrappers name the type for QML and say where the one
// instance comes from. Each create() returns the shared object, owned by C++: no engine deletes it.

// QML's App: the application object (AbstractMain::current()), null when none exists.
struct AppSingleton
{
    Q_GADGET
    QML_FOREIGN(AbstractMain)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
public:
    static AbstractMain *create(QQmlEngine *, QJSEngine *);
};

// QML's PropertyFileLoader: the shared property loader.
struct PropertyFileLoaderSingleton
{
    Q_GADGET
    QML_FOREIGN(PropertyFileLoader)
    QML_NAMED_ELEMENT(PropertyFileLoader)
    QML_SINGLETON
public:
    static PropertyFileLoader *create(QQmlEngine *, QJSEngine *);
};
