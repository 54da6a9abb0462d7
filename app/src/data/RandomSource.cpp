#include "RandomSource.h"

#include <QRandomGenerator>

#include <cmath>

namespace {
struct State {
    QRandomGenerator generator{QRandomGenerator::securelySeeded()};
    qint64 draws = 0;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

int RandomSource::draw(int max)
{
    State &s = state();
    ++s.draws;
    return int(std::floor(s.generator.generateDouble() * max + 0.5));
}

void RandomSource::seed(quint32 seed)
{
    state().generator.seed(seed);
    state().draws = 0;
}

qint64 RandomSource::drawCount()
{
    return state().draws;
}
