/*
 * Makes the random choices of the two jokers, working on display letters. Both start from
 * wrongLetters and pick from it with drawPosition, whose result counts from 1 and is lowered by
 * one to index the string.
 */
#include "JokerDraws.h"

#include "data/ModelServices.h"
#include "data/RandomSource.h"

namespace JokerDraws {

namespace {

struct Person {
    const char *key;
    int certainty;
    const char *phrase;
};

// Indexed by the draw 0 to 3.
const Person kPeople[] = {
    {"telefonJoker4", 6, "glaubt, dass"},
    {"telefonJoker1", 9, "weiß, dass"},
    {"telefonJoker2", 8, "ist sich sicher, dass"},
    {"telefonJoker3", 7, "tippt, dass"},
};

// A position from 1 to count, drawn again while the draw gives 0.
int drawPosition(RandomSource &random, int count)
{
    int k = 0;
    while (k == 0)
        k = random.draw(count);
    return k;
}

} // namespace

QString wrongLetters(QChar correct)
{
    QString letters = QStringLiteral("ABCD");
    letters.remove(correct);
    return letters;
}

QString fiftyFifty(RandomSource &random, QChar correct)
{
    const QString wrong = wrongLetters(correct);
    QString picked;
    // A repeated letter is drawn again. For correct B the wrong letters are "ACD", and the draws
    // 3, 3, 1 give "DA", in the order drawn.
    while (picked.size() < 2) {
        const QChar letter = wrong.at(drawPosition(random, 3) - 1);
        if (!picked.contains(letter))
            picked.append(letter);
    }
    return picked;
}

TelephoneAnswer telephone(const ModelConfig &config, RandomSource &random, QChar correct, const QString &disabledLetters)
{
    const Person &person = kPeople[random.draw(3)];
    QChar named = correct;
    // With certainty 6 the draws 0 to 5 name the correct letter and higher ones a wrong letter.
    if (random.draw(10) >= person.certainty) {
        QString candidates = wrongLetters(correct);
        // At least one candidate must remain: for correct A with "BC" disabled it is D.
        for (QChar disabled : disabledLetters)
            candidates.remove(disabled);
        named = candidates.at(drawPosition(random, int(candidates.size())) - 1);
    }
    const QString text = config.getValue(QLatin1String(person.key));
    return {QLatin1String(person.key),
            text + QLatin1Char(' ') + QString::fromUtf8(person.phrase) + QStringLiteral(" Antwort ") + named + QStringLiteral(" richtig ist.")};
}

} // namespace JokerDraws
