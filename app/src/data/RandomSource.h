#pragma once

#include <QtGlobal>

// The app's one source of randomness. Real runs draw from a securely seeded generator; tests seed it to
// replay a sequence and count the draws.
class RandomSource
{
public:
    // A uniform real in [0, 1) times max, rounded to the nearest whole number, halves up: 0 to max, where
    // 0 and max come half as often as each value between them.
    static int draw(int max);
    static void seed(quint32 seed);
    // Number of draws since the last seed (or since start).
    static qint64 drawCount();
};
