#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>

class Clock;
class Platform;
class QThreadPool;
class TrackingFiles;

// The app's local persistent object store of one name: records of named text values under text keys,
// in one JSON file of the storage directory. The file is read once per path and run (the first use),
// which also removes temporary copies that a killed write left behind; a file that cannot be read as a
// store is moved aside (its name gets ".corrupt-<ms>") and the store starts empty. Afterwards the store
// answers from memory: a change takes effect at once and is written by a background thread, the newest
// state in one step (older states not yet written are skipped), so a crash leaves the file as one of the
// states it went through. The store keeps at most maxRecords records: storing beyond that drops the
// records of the lowest keys, read as numbers (the oldest, as keys are times of recording).
// All operations are for the UI thread.
class TrackingStore
{
public:
    static constexpr int DEFAULT_MAX_RECORDS = 5000;

    // platform and files must outlive the store.
    TrackingStore(Platform &platform, TrackingFiles &files, const QString &name, int maxRecords = DEFAULT_MAX_RECORDS);

    // The file's path; the store's name must be a plain file name, else the path is empty.
    QString path() const { return m_path; }
    QMap<QString, QVariantMap> records() const;
    // Stores record under key, replacing what was there. False when the store has no path.
    bool put(const QString &key, const QVariantMap &record);
    bool remove(const QString &key);

    // Blocks until every change made so far to a store of its files is on disk (or its write has
    // failed and been logged).
    void waitForWrites();

    struct State;

private:
    TrackingFiles *m_files;
    QString m_path;
    int m_maxRecords;
    std::shared_ptr<State> m_state; // shared by every store of the same path; null without a path
};

// The record stores of one run of the app: the state of each file, read once, and the one background
// thread that writes them all, so that writes of one path never overlap. Going away, it waits until
// every change made so far is written. All operations but waitForWrites() are for the UI thread.
class TrackingFiles
{
public:
    TrackingFiles();
    ~TrackingFiles();
    TrackingFiles(const TrackingFiles &) = delete;
    TrackingFiles &operator=(const TrackingFiles &) = delete;

    // Blocks until every change made so far is on disk (or its write has failed and been logged).
    void waitForWrites();

private:
    friend class TrackingStore;
    friend struct TrackingStore::State;
    // The state of the file at path, read the first time it is asked for.
    std::shared_ptr<TrackingStore::State> stateOf(const QString &path, Clock &clock);
    void writeStarted();
    void writeEnded();

    struct Private;
    std::unique_ptr<Private> d;
};
