/*
 * Keeps questions grouped by level in an ordered map whose comparison also copes with NaN, so
 * lookups and the list of levels follow one order.
 */
#include "QuestionCatalogue.h"

#include <cmath>

bool QuestionCatalogue::LevelLess::operator()(double a, double b) const
{
    // Plain < is false both ways for NaN, making it equivalent to every number and breaking the
    // map's ordering; here NaN matches only NaN.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

QuestionCatalogue::QuestionCatalogue(QObject *parent)
    : QObject(parent)
{
}

void QuestionCatalogue::addLevel(double level)
{
    m_levels.try_emplace(level);
}

void QuestionCatalogue::append(Question *question)
{
    question->setParent(this);
    m_levels[question->level()].append(question);
    ++m_size;
}

bool QuestionCatalogue::hasLevel(double level) const
{
    return m_levels.count(level) > 0;
}

QList<Question *> QuestionCatalogue::questionsAt(double level) const
{
    const auto found = m_levels.find(level);
    return found == m_levels.end() ? QList<Question *>() : found->second;
}

QList<double> QuestionCatalogue::levels() const
{
    QList<double> result;
    for (const auto &entry : m_levels)
        result.append(entry.first);
    return result;
}
