#include "Chunk.h"

#include "PropertyFileLoader.h"
#include "TrackingStore.h"

namespace {
TrackingStore store()
{
    return TrackingStore(PropertyFileLoader::getInstance()->getValue(QStringLiteral("deepLinkUri")));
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
