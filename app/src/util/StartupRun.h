#pragma once

#include <QObject>
#include <QString>

#include "util/UpdateProgress.h"

class BackendClients;
class ModelLocator;
class PropertyFileLoader;
class UpdateHelper;

// The start-up of a run, which belongs to the run and not to a screen: the content update (A1), then,
// once it has ended, the configuration read again, the device class, the database opened and the
// catalogue read (C), and once the settings are loaded the player id when there is none, the
// highscore groups and the scores that earlier runs could not submit (D). Each runs once per run,
// whether or not a home screen is there when it is due. The home screen begins it and follows it: the
// progress of the update, the end of C and of D. It also keeps what the home screens do once per run
// (the start-up advertising check, the consent prompt).
class StartupRun : public QObject, public UpdateProgress
{
    Q_OBJECT
public:
    // The services must outlive the run.
    StartupRun(ModelLocator &model, PropertyFileLoader &loader, BackendClients &backends, QObject *parent = nullptr);
    ~StartupRun() override;

    // Starts the content update; later calls do nothing.
    void begin();
    // Ends the update now (the skip button).
    void skip();
    // C has run: the update has ended and the content it brought is read in.
    bool updateEnded() const { return m_updateEnded; }
    // D has ended, with a player id or without: the start-up is over.
    bool hasEnded() const { return m_ended; }

    // The update's progress as last reported, and whether the skip button is to show.
    QString label() const { return m_label; }
    int value() const { return m_value; }
    bool skipButtonShown() const { return m_skipButtonShown; }
    void setLabel(const QString &label) override;
    void setValue(int value) override;

    // True once: the home screen that makes the start-up advertising check asks first.
    bool takeAdCheck();
    bool adCheckDue() const { return !m_adCheckTaken; }
    // The settings step ended without a player id under a built home screen: no consent prompt in this run.
    void dropConsent() { m_consentDropped = true; }
    bool consentDropped() const { return m_consentDropped; }

signals:
    // The label, the value or the skip button changed.
    void progressChanged();
    // C has run.
    void updateFinished();
    // D has ended; withUid tells whether the model has a player id now.
    void settingsDone(bool withUid);

private:
    void onUpdateDone();
    void onSettingsLoaded();
    void settingsStepDone(bool withUid);

    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    BackendClients &m_backends;
    UpdateHelper *m_updateHelper = nullptr;
    QString m_label;
    int m_value = 0;
    bool m_skipButtonShown = false;
    bool m_updateEnded = false;
    bool m_settingsSeen = false;
    bool m_ended = false;
    bool m_adCheckTaken = false;
    bool m_consentDropped = false;
};
