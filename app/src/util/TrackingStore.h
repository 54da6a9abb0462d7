#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

// The app's local persistent object store of one name: records of named text values under text keys,
// in one JSON file of the storage directory. Every change is written at once and in one step, so a crash
// leaves the store as it was before or after the change. A file that cannot be read as a store is moved
// aside (its name gets ".corrupt-<ms>") and the store starts empty.
class TrackingStore
{
public:
    explicit TrackingStore(const QString &name);

    // The file's path; the store's name must be a plain file name, else the path is empty.
    QString path() const { return m_path; }
    QMap<QString, QVariantMap> records() const;
    // Stores record under key, replacing what was there. False when it could not be written.
    bool put(const QString &key, const QVariantMap &record);
    bool remove(const QString &key);

private:
    bool write(const QMap<QString, QVariantMap> &records) const;
    QString m_path;
};
