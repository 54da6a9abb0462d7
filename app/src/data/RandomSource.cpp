/*
 * Scales a generator's real number to a whole one and counts draws.
 */
#include "RandomSource.h"

#include <cmath>

int RandomSource::draw(int max)
{
    ++m_draws;
    return int(std::floor(m_generator.generateDouble() * max + 0.5));
}

void RandomSource::seed(quint32 seed)
{
    m_generator.seed(seed);
    m_draws = 0;
}
