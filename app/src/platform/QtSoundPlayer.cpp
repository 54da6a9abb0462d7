/*
 * Plays each sound through its own QSoundEffect, which is deleted once it stops, so sounds can
 * overlap.
 */
#include "QtSoundPlayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent, const QString &folder)
    : QObject(parent)
    , m_folder(folder)
{
}

bool QtSoundPlayer::hasOutputDevice()
{
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_missingDeviceLogged = false;
        return true;
    }
    // Qt Multimedia would say so for every sound effect it is given; once is enough.
    if (!m_missingDeviceLogged) {
        qWarning("No audio device detected");
        m_missingDeviceLogged = true;
    }
    return false;
}

void QtSoundPlayer::play(const QString &name)
{
    const QString path = m_folder + QLatin1Char('/') + name + QLatin1String(".wav");
    // The file check comes first, so a name without a sound never triggers the device warning.
    if (!QFile::exists(path) || !hasOutputDevice())
        return;
    auto *effect = new QSoundEffect(this);
    // A resource path needs the qrc scheme as a URL: :/sounds/tap.wav becomes qrc:/sounds/tap.wav.
    effect->setSource(path.startsWith(QLatin1Char(':')) ? QUrl(QLatin1String("qrc") + path) : QUrl::fromLocalFile(path));
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The signal also fires when playing starts, so only the stop deletes the effect.
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->play();
}
