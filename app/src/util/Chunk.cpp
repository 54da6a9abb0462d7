#include "Chunk.h"

#include "PropertyFileLoader.h"
#include "TrackingStore.h"

namespace {
// The store of the property deepLinkUri, holding at most trackingMaxRecords records (a whole number
// above 0; otherwise the store's default).
TrackingStore store()
{
    const PropertyFileLoader *properties = PropertyFileLoader::getInstance();
    bool valid = false;
    const int limit = properties->getValue(QStringLiteral("trackingMaxRecords")).toInt(&valid);
    return TrackingStore(properties->getValue(QStringLiteral("deepLinkUri")),
                         valid && limit > 0 ? limit : TrackingStore::DEFAULT_MAX_RECORDS);
}
} // namespace

void Chunk::serializeToLso(const QVariantMap &record)
{
    store().put(record.value(QStringLiteral("currentMillis")).toString(), record);
}

void Chunk::deleteChunk(const QString &key)
{
    store().remove(key);
}

QMap<QString, QVariantMap> Chunk::chunks()
{
    return store().records();
}
