/*
 * Both answers click and close; only yes goes on to delete the scores, through a temporary helper
 * built on the settings screen's model and loader.
 */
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
    m_outerDocument->model()->playClickSound();
    close();
    HighscoreHelper(*m_outerDocument->model(), *m_outerDocument->loader()).resetLocalHighscore();
}

void ResetMsg::onNoButton()
{
    m_outerDocument->model()->playClickSound();
    close();
}
