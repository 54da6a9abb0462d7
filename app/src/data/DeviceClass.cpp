/*
 * Turns an operating-system description into a device class in three steps: appleModel() finds the
 * table entry, kindOf() reduces it to a family, and classify() maps the family to a class. Screen
 * size counts only where the family is unknown.
 */
#include "DeviceClass.h"

#include <QList>
#include <QStringList>

namespace DeviceClass {

namespace {

struct AppleModel {
    const char *value;
    bool tablet;
};

// In the order in which they are tested: "iPhone1,1" before "iPhone1", numbered models before the
// catch-all of each family.
const QList<AppleModel> kModels = {
    {"iPhone1,1", false}, {"iPhone1", false}, {"iPhone2", false}, {"iPhone3", false}, {"iPhone4", false},
    {"iPhone", false},    {"iPad1", true},    {"iPad2", true},    {"iPad3", true},    {"iPad", true},
    {"iPod1,1", false},   {"iPod2,1", false}, {"iPod3,1", false}, {"iPod4,1", false}, {"iPod", false},
};

// Matches the whole name, whereas appleModel() looks for an entry inside a longer word.
const AppleModel *find(const QString &model)
{
    for (const AppleModel &entry : kModels)
        if (model == QLatin1String(entry.value))
            return &entry;
    return nullptr;
}

} // namespace

QString appleModel(const QString &osDescription)
{
    const QStringList words = osDescription.split(QLatin1Char(' '));
    if (words.size() < 2 || words[0] + QLatin1Char(' ') + words[1] != QLatin1String("iPhone OS"))
        return UNKNOWN;
    if (words.size() < 4)
        return UNKNOWN;
    // The first hit wins and the entry is returned, not the word: "iPad3,1" gives "iPad3", and
    // "iPhone5,1" falls through to "iPhone".
    for (const AppleModel &entry : kModels)
        if (words[3].contains(QLatin1String(entry.value)))
            return QLatin1String(entry.value);
    return UNKNOWN;
}

QString kindOf(const QString &model)
{
    if (const AppleModel *entry = find(model))
        return entry->tablet ? QStringLiteral("iPad") : QStringLiteral("iPhone");
    if (model.contains(QLatin1String("iPad")))
        return QStringLiteral("iPad");
    return UNKNOWN;
}

QString classify(const QString &kind, QSize measured, double screenDpi)
{
    if (kind == QLatin1String("iPad"))
        return TABLET;
    if (kind == QLatin1String("iPhone"))
        return PHONE;
    // Without a usable density no length can be computed, and the division below would fail.
    if (screenDpi <= 0)
        return PHONE;
    // 1920 x 1200 at 240 dpi gives 1920 / 240 = 8 inches, a tablet.
    const double inches = qMax(measured.width(), measured.height()) / screenDpi;
    return inches >= 7 ? TABLET : PHONE;
}

} // namespace DeviceClass
