#pragma once

#include <QtQml/qqmlregistration.h>

#include "AbstractView.h"

class ResetMsg;

// The settings screen: switches on the game model's soundOn and trackingOn, and the reset of the local
// highscore after a question. Every way out (both back controls, the device's back key) stores the
// switches in the local database before the back step.
class SettingsView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
public:
    using AbstractView::AbstractView;

    // Flipping a switch sets the model's flag at once; the database row changes only on leaving.
    Q_INVOKABLE void onSoundSwitch(bool on);
    Q_INVOKABLE void onTrackingSwitch(bool on);
    // Opens a new reset question, not modal, over this screen.
    Q_INVOKABLE void onResetButton();

    void onBackButton(QObject *event = nullptr) override;

private:
    void storeSettings();
};
