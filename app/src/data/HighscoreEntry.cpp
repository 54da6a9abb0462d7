/*
 * Converts ranking rows between JSON, local table rows, typed entries and the variant lists passed
 * around the app. toList() wraps each entry whole, so fromList() gets the same values back, while
 * a receiver that wants a map relies on the converter registered here.
 */
#include "HighscoreEntry.h"

#include <mutex>

namespace {
void registerMapConversion()
{
    static std::once_flag once;
    // Qt refuses a second converter for the same pair of types, hence the once flag, which also
    // covers calls from several threads.
    std::call_once(once, [] { QMetaType::registerConverter<HighscoreEntry, QVariantMap>(&HighscoreEntry::toVariantMap); });
}
} // namespace

HighscoreEntry HighscoreEntry::fromJson(const QJsonObject &row)
{
    HighscoreEntry entry;
    // QJsonValue does not parse text: an index sent as "3" becomes 0. In fromLocalRow() the
    // QVariant would convert it to 3.
    entry.index = row.value(QStringLiteral("index")).toInt();
    entry.name = row.value(QStringLiteral("name")).toString();
    entry.playdate = row.value(QStringLiteral("playdate")).toString();
    entry.points = row.value(QStringLiteral("points")).toInt();
    entry.self = row.value(QStringLiteral("self")).toBool();
    return entry;
}

HighscoreEntry HighscoreEntry::fromLocalRow(const QVariantMap &row)
{
    HighscoreEntry entry;
    entry.id = row.value(QStringLiteral("id")).toInt();
    entry.name = row.value(QStringLiteral("name")).toString();
    entry.points = row.value(QStringLiteral("points")).toInt();
    entry.playdate = row.value(QStringLiteral("playdate")).toString();
    return entry;
}

QVariantMap HighscoreEntry::toVariantMap() const
{
    return {{QStringLiteral("index"), index}, {QStringLiteral("name"), name}, {QStringLiteral("playdate"), playdate},
            {QStringLiteral("points"), points}, {QStringLiteral("self"), self},      {QStringLiteral("id"), id}};
}

QVariant HighscoreEntry::toList(const QList<HighscoreEntry> &entries)
{
    // Must precede handing out the list, as receivers may convert its items to maps.
    registerMapConversion();
    QVariantList list;
    list.reserve(entries.size());
    for (const HighscoreEntry &entry : entries)
        list.append(QVariant::fromValue(entry));
    return list;
}

QList<HighscoreEntry> HighscoreEntry::fromList(const QVariant &list)
{
    QList<HighscoreEntry> entries;
    for (const QVariant &item : list.toList()) {
        // Compares the exact type, so a map with the same fields is skipped too. A variant that is
        // no list yields an empty result.
        if (item.metaType() == QMetaType::fromType<HighscoreEntry>())
            entries.append(item.value<HighscoreEntry>());
    }
    return entries;
}
