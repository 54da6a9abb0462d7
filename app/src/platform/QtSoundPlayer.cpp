#include "QtSoundPlayer.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent)
    : QObject(parent)
{
}

void QtSoundPlayer::play(const QString &name)
{
    const QString path = QStringLiteral(":/sounds/%1.wav").arg(name);
    if (!QFile::exists(path))
        return;
    auto *effect = new QSoundEffect(this);
    effect->setSource(QUrl(QLatin1String("qrc") + path));
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->play();
}
