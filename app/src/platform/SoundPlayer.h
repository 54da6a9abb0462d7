#pragma once

#include <QString>
#include <QStringList>

// Plays the app's short embedded sound effects by name ("click", "pop", ...). Each call plays a new
// instance, so quick repeats overlap.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &name) = 0;
};

// Plays nothing and remembers what it was asked to play; for tests and machines without audio.
class SilentSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &name) override { m_played.append(name); }
    const QStringList &played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QStringList m_played;
};
