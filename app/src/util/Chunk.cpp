/*
 * Keeps usage records in a TrackingStore that each call builds anew from config, so nothing is
 * held here between calls and changed properties apply from the next one.
 */
#include "Chunk.h"

#include "TrackingStore.h"
#include "PropertyFileLoader.h"
#include "platform/Platform.h"

namespace {
// The store of the property deepLinkUri, holding at most trackingMaxRecords records (a whole number
// above 0; otherwise the store's default).
TrackingStore store(const PropertyFileLoader &config)
{
    bool valid = false;
    const int limit = config.getValue(QStringLiteral("trackingMaxRecords")).toInt(&valid);
    return TrackingStore(config.platform(), config.trackingFiles(), config.getValue(QStringLiteral("deepLinkUri")),
                         valid && limit > 0 ? limit : TrackingStore::DEFAULT_MAX_RECORDS);
}
} // namespace

// Counts up from the record's own millisecond until a key is free: with 1000 and 1001 stored,
// another 1000 becomes 1002. The search and the put use the same store object.
void Chunk::serializeToLso(const PropertyFileLoader &config, QVariantMap record)
{
    TrackingStore target = store(config);
    const QString millisField = QStringLiteral("currentMillis");
    QString key = record.value(millisField).toString();
    bool isNumber = false;
    qint64 millis = key.toLongLong(&isNumber);
    if (isNumber) {
        const QMap<QString, QVariantMap> taken = target.records();
        while (taken.contains(key))
            key = QString::number(++millis);
        record.insert(millisField, key);
    }
    // A currentMillis that is not a number is used as the key unchanged, without a search.
    target.put(key, record);
}

void Chunk::deleteChunk(const PropertyFileLoader &config, const QString &key)
{
    store(config).remove(key);
}

QMap<QString, QVariantMap> Chunk::chunks(const PropertyFileLoader &config)
{
    return store(config).records();
}
