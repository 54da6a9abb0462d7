#include "SettingsView.h"

#include "ResetMsg.h"
#include "data/ModelLocator.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

void SettingsView::onSoundSwitch(bool on)
{
    ModelLocator::getInstance()->setSoundOn(on);
}

void SettingsView::onTrackingSwitch(bool on)
{
    ModelLocator::getInstance()->setTrackingOn(on);
}

void SettingsView::onResetButton()
{
    auto *question = new ResetMsg(this);
    question->open(navigator(), false);
}

void SettingsView::onBackButton(QObject *event)
{
    if (!hasLeft())
        storeSettings();
    AbstractView::onBackButton(event);
}

void SettingsView::storeSettings()
{
    ModelLocator *model = ModelLocator::getInstance();
    // The switch showed "aus" for undecided consent; stored as 0, it counts as refused from now on.
    model->setTrackingUndefined(false);
    PropertyFileLoader::getInstance()->database()->updateSettings(model->soundOn(), model->musicOn(), model->trackingOn());
}
