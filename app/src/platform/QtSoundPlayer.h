#pragma once

#include "SoundPlayer.h"

#include <QObject>
#include <QString>

// Plays the sounds <name>.wav of a folder (the app's embedded qrc:/sounds unless told otherwise) through
// Qt Multimedia. A name without a sound file plays nothing. Without an audio output device nothing plays
// and "No audio device detected" is logged once, not for every sound; a device that is lost again after
// one was found is reported once more.
class QtSoundPlayer : public QObject, public SoundPlayer
{
public:
    // folder is a resource path (":/sounds") or a directory of the file system.
    explicit QtSoundPlayer(QObject *parent = nullptr, const QString &folder = QStringLiteral(":/sounds"));
    void play(const QString &name) override;

private:
    bool hasOutputDevice();

    QString m_folder;
    bool m_missingDeviceLogged = false;
};
