/*
 * Computes horizontal positions for a row of dots and for the two ellipses that bulletPos() moves
 * along it, which works for 10 or 15 questions only.
 */
#include "BulletComponent.h"

#include <QDebug>

BulletComponent::BulletComponent(int numberOfQuestions, QObject *parent)
    : QObject(parent)
    , m_numberOfQuestions(numberOfQuestions)
{
    const int gap = numberOfQuestions == 10 ? 16 : 8;
    // A negative count gives no dots, and a count above 100 gives 100.
    for (int i = 0; i < qBound(0, numberOfQuestions, 100); ++i)
        m_dots.append(20 + i * (DOT_SIZE + gap));
}

bool BulletComponent::bulletPos(int index)
{
    int step = 0;
    if (m_numberOfQuestions == 10)
        step = 21;
    else if (m_numberOfQuestions == 15)
        step = 13;
    if (step == 0) {
        if (m_error.isEmpty())
            qWarning().noquote() << "game:" << ILLEGAL_NUMBER_OF_QUESTIONS;
        m_error = ILLEGAL_NUMBER_OF_QUESTIONS;
        emit markerMoved();
        return false;
    }
    // With 10 questions, index 3 gives 16 + 63 = 79 and 19 + 63 = 82.
    m_ellipse1X = 16 + index * step;
    m_ellipse2X = 19 + index * step;
    emit markerMoved();
    return true;
}
