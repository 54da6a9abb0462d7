#include "HomeView.h"

#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"

QString HomeView::title() const
{
    return PropertyFileLoader::getInstance()->getDynValue(QStringLiteral("titel1"));
}

QString HomeView::subtitle() const
{
    return PropertyFileLoader::getInstance()->getDynValue(QStringLiteral("titel2"));
}

void HomeView::viewShown()
{
    PropertyFileLoader::getInstance()->openDatabase({});
}

void HomeView::onSettingsButton()
{
    ModelLocator::getInstance()->playClickSound();
    navigator()->pushView(QStringLiteral("SettingsView"));
}
