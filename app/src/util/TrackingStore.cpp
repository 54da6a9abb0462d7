#include "TrackingStore.h"

#include "platform/Platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

TrackingStore::TrackingStore(const QString &name)
{
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
    if (plain && !Platform::dirs().storageDir().isEmpty())
        m_path = Platform::dirs().resolve(QStringLiteral("lso/") + name + QStringLiteral(".json"), true);
}

QMap<QString, QVariantMap> TrackingStore::records() const
{
    QMap<QString, QVariantMap> records;
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return records;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = m_path + QStringLiteral(".corrupt-") + QString::number(Platform::clock().now());
        qWarning().noquote() << "tracking: store" << m_path << "is unreadable, kept as" << aside;
        QFile::rename(m_path, aside);
        return records;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        records.insert(it.key(), it.value().toObject().toVariantMap());
    return records;
}

bool TrackingStore::put(const QString &key, const QVariantMap &record)
{
    QMap<QString, QVariantMap> all = records();
    all.insert(key, record);
    return write(all);
}

bool TrackingStore::remove(const QString &key)
{
    QMap<QString, QVariantMap> all = records();
    if (!all.remove(key))
        return true;
    return write(all);
}

bool TrackingStore::write(const QMap<QString, QVariantMap> &records) const
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).path()))
        return false;
    QJsonObject object;
    for (auto it = records.begin(); it != records.end(); ++it)
        object.insert(it.key(), QJsonObject::fromVariantMap(it.value()));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning().noquote() << "tracking: cannot write" << m_path << "-" << file.errorString();
        return false;
    }
    return true;
}
