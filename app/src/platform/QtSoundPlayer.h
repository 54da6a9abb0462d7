#pragma once

#include "SoundPlayer.h"

#include <QObject>

// Plays the sounds embedded under qrc:/sounds/<name>.wav through Qt Multimedia.
// A name without a sound file plays nothing.
class QtSoundPlayer : public QObject, public SoundPlayer
{
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    void play(const QString &name) override;
};
