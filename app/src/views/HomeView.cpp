#include "HomeView.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"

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
    PropertyFileLoader *loader = PropertyFileLoader::getInstance();
    loader->openDatabase({});
    ModelLocator *model = ModelLocator::getInstance();
    if (!model->dict())
        model->setDict(QuestionCatalogueReader::readConfigured(*loader).catalogue.release());
}

void HomeView::onNewGame()
{
    ModelLocator *model = ModelLocator::getInstance();
    model->playClickSound();
    model->resetGame();
    model->gameStartTime = Platform::clock().now();
    if (!model->startQuestion())
        return;
    Platform::clock().nextFrame(this, [this] {
        if (navigator())
            navigator()->pushView(QStringLiteral("GameView"));
    });
}

void HomeView::onSettingsButton()
{
    ModelLocator::getInstance()->playClickSound();
    navigator()->pushView(QStringLiteral("SettingsView"));
}
