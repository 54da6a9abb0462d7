#include "ResetMsg.h"

#include "SettingsView.h"
#include "data/ModelLocator.h"
#include "util/HighscoreHelper.h"

ResetMsg::ResetMsg(SettingsView *outerDocument)
    : Popup(QStringLiteral("views/ResetMsg"), outerDocument)
    , m_outerDocument(outerDocument)
{
}

void ResetMsg::onYesButton()
{
    ModelLocator::getInstance()->playClickSound();
    close();
    HighscoreHelper().resetLocalHighscore();
}

void ResetMsg::onNoButton()
{
    ModelLocator::getInstance()->playClickSound();
    close();
}
