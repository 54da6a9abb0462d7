/*
 * Keeps the answers fixed in their stored slots and shuffles only a string of letters, through
 * which displayed() finds the answer for a position.
 */
#include "Question.h"

#include "RandomSource.h"

#include <QList>

Question::Question(QObject *parent)
    : QObject(parent)
{
}

void Question::setQuestion(const QString &text)
{
    if (m_question == text)
        return;
    m_question = text;
    emit questionChanged();
}

void Question::setAnswer(int stored, const QString &text, bool correct)
{
    if (m_answers[stored])
        m_answers[stored]->deleteLater(); // a layout may still hold the old one until the next frame
    m_answers[stored] = new Answer(text, correct, this);
    emit answersChanged();
}

void Question::shuffleAnswers(RandomSource &random)
{
    QString order;
    QList<int> drawn;
    int number = 0;
    for (int position = 0; position < 4; ++position) {
        // Zero names no answer and a repeated number is already placed, so both are drawn again.
        // The numbers 3, 1, 4, 2 give the order "CADB".
        do
            number = random.draw(4);
        while (number == 0 || drawn.contains(number));
        drawn.append(number);
        order.append(STORED_LETTERS.at(number - 1));
    }
    if (order == m_displayOrder)
        return;
    m_displayOrder = order;
    emit displayOrderChanged();
}

Answer *Question::displayed(int position) const
{
    // With "CADB", position 0 holds C, which is stored slot 2.
    const int stored = m_displayOrder.isEmpty() ? position : STORED_LETTERS.indexOf(m_displayOrder.at(position));
    return m_answers[stored];
}
