#pragma once

#include <QString>

#include <cmath>

// What the game model needs of the parts above it, as small interfaces that those parts implement: the
// model lives below the configuration and the usage records and includes neither.

// The quiz's configuration as the model reads it (the property loader implements it).
class ModelConfig
{
public:
    virtual ~ModelConfig() = default;
    // The text of key; null when absent.
    virtual QString getValue(const QString &key) const = 0;
    // key read as a number: NaN when absent or not a number, 0 when its text is empty.
    virtual double getNumericValue(const QString &key) const = 0;
    // key read as a whole number; fallback when it is absent, not a number, not whole or beyond int.
    int getWholeNumber(const QString &key, int fallback) const
    {
        const double number = getNumericValue(key);
        if (!(std::abs(number) <= 2147483647.0) || number != std::floor(number))
            return fallback;
        return int(number);
    }
    // The device has been found to be a tablet.
    virtual void setTablet(bool tablet) = 0;
    // The device class was decided (again): images that differ on a tablet are loaded.
    virtual void initTabletSpecificAssets() = 0;
    // The player's name and e-mail address are kept for uid.
    virtual void updateUsername(const QString &name, const QString &uid) = 0;
    virtual void updateEmail(const QString &email, const QString &uid) = 0;
};

// The usage records the model makes and sends (the tracking implements it).
class GameRecords
{
public:
    virtual ~GameRecords() = default;
    // A game has started.
    virtual void trackNewGame() = 0;
    // Posts what is stored; called every few seconds.
    virtual void send() = 0;
};
