#include "SettingsView.h"

#include "ResetMsg.h"
#include "data/ModelLocator.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

void SettingsView::onSoundSwitch(bool on)
{
    model()->setSoundOn(on);
}

void SettingsView::onTrackingSwitch(bool on)
{
    model()->setTrackingOn(on);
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
    ModelLocator *model = this->model();
    // The switch showed "aus" for undecided consent; stored as 0, it counts as refused from now on.
    model->setTrackingUndefined(false);
    loader()->database()->updateSettings(model->soundOn(), model->musicOn(), model->trackingOn());
}
