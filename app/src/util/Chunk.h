#pragma once

#include <QString>
#include <QVariantMap>

class PropertyFileLoader;

// The unsent usage records, kept in the store named by the property deepLinkUri until the tracking
// server has acknowledged them, at most as many as the property trackingMaxRecords allows (the oldest
// go first). Both operations change the store at once; it reaches the disk in the background. Each
// operation reads both properties of config.
class Chunk
{
public:
    // Stores the record under its currentMillis. When a record of that millisecond is stored already,
    // the record takes the next free millisecond, as its key and as its currentMillis, so that records
    // made back to back are all kept.
    static void serializeToLso(const PropertyFileLoader &config, QVariantMap record);
    static void deleteChunk(const PropertyFileLoader &config, const QString &key);
    // Every stored key with its record; a key whose record is empty maps to an empty map.
    static QMap<QString, QVariantMap> chunks(const PropertyFileLoader &config);
};
