#pragma once

#include <QString>

class ModelConfig;
class RandomSource;

// The draws of the 50:50 and telephone jokers, over the game's random source.
namespace JokerDraws {

// The display letters of the wrong answers when letter is the correct one, in order ("BCD" for "A").
QString wrongLetters(QChar correct);
// Two different wrong letters to take away; the first two wrong letters weigh twice the third.
QString fiftyFifty(RandomSource &random, QChar correct);

struct TelephoneAnswer {
    QString person;  // the property key of the person asked
    QString message; // "<person> <phrase> Antwort <letter> richtig ist."
};
// The telephone joker's answer. disabledLetters are the answers the 50:50 joker has taken away on this
// question (empty when it has not been used here); a wrong suggestion never names one of them.
TelephoneAnswer telephone(const ModelConfig &config, RandomSource &random, QChar correct, const QString &disabledLetters);

} // namespace JokerDraws
