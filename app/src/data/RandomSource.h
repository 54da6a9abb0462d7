#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

// The app's one source of randomness, owned by the app's services and handed to the game model. Real
// runs draw from a securely seeded generator; tests seed it to replay a sequence and count the draws.
class RandomSource
{
public:
    // A uniform real in [0, 1) times max, rounded to the nearest whole number, halves up: 0 to max, where
    // 0 and max come half as often as each value between them.
    int draw(int max);
    void seed(quint32 seed);
    // Number of draws since the last seed (or since construction).
    qint64 drawCount() const { return m_draws; }

private:
    QRandomGenerator m_generator{QRandomGenerator::securelySeeded()};
    qint64 m_draws = 0;
};
