#include "StartupRun.h"

#include "data/ModelLocator.h"
#include "util/BackendClients.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"
#include "util/UpdateHelper.h"

#include <QPointer>

StartupRun::StartupRun(ModelLocator &model, PropertyFileLoader &loader, BackendClients &backends, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_loader(loader)
    , m_backends(backends)
{
}

StartupRun::~StartupRun()
{
    // The update reports to this object: it goes while this is whole.
    delete m_updateHelper;
    if (m_updateEnded)
        m_loader.database()->onLoadSettingsCallback = nullptr;
}

// A1
void StartupRun::begin()
{
    if (m_updateHelper)
        return;
    m_updateHelper = new UpdateHelper(m_loader, this, [this] {
        m_skipButtonShown = true;
        emit progressChanged();
    }, this);
    m_updateHelper->copyAssetsToLocal();
    connect(m_updateHelper, &UpdateHelper::updateDone, this, &StartupRun::onUpdateDone);
    m_updateHelper->checkForNewOnlineAssets();
}

void StartupRun::skip()
{
    if (m_updateHelper)
        m_updateHelper->skip();
}

void StartupRun::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    emit progressChanged();
}

void StartupRun::setValue(int value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit progressChanged();
}

bool StartupRun::takeAdCheck()
{
    return !std::exchange(m_adCheckTaken, true);
}

// C: the update step has ended; the configuration it may have replaced takes effect.
void StartupRun::onUpdateDone()
{
    m_model.setUpdateDone(true);
    m_model.setCheckForUpdateComplete(true);
    m_updateEnded = true;
    // The settings are loaded again later (a reset, a restored database): the start-up takes the first.
    m_loader.database()->onLoadSettingsCallback = [self = QPointer<StartupRun>(this)] {
        if (self && !self->m_settingsSeen) {
            self->m_settingsSeen = true;
            self->onSettingsLoaded();
        }
    };
    m_loader.init();
    m_model.detectDevice();
    m_loader.openDatabase({});
    if (!m_model.dict())
        m_model.setDict(QuestionCatalogueReader::readConfigured(m_loader).catalogue.release());
    emit updateFinished();
}

// D: the settings are loaded; a player id is fetched when there is none. With one, the groups are
// loaded and the scores that earlier runs could not submit are sent.
void StartupRun::onSettingsLoaded()
{
    if (!m_model.uid().isEmpty()) {
        settingsStepDone(true);
        return;
    }
    QPointer<StartupRun> self(this);
    m_backends.fetchUidIntoModel([self] { if (self) self->settingsStepDone(true); },
                                 [self] { if (self) self->settingsStepDone(false); });
}

void StartupRun::settingsStepDone(bool withUid)
{
    if (withUid) {
        m_backends.loadHighscoreGroups(m_model.uid());
        m_backends.sendUnsentScores();
    }
    m_ended = true;
    emit settingsDone(withUid);
}
