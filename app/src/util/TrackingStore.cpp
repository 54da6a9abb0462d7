/*
 * Keeps usage records in memory and writes them to one JSON file per store on a background thread.
 * Stores with the same path share one State, handed out by TrackingFiles, so they see the same
 * records. put() and remove() change the records on the UI thread and call changed(), which leaves
 * a snapshot for writePending() to write. TrackingFiles counts the stores with a write under way
 * so that waitForWrites() can block until there are none.
 */
#include "TrackingStore.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

struct TrackingFiles::Private
{
    QThreadPool writer;
    // Holds on to each State until TrackingFiles goes, so a store opened again finds its records
    // without reading the file.
    QHash<QString, std::shared_ptr<TrackingStore::State>> states;
    QMutex mutex; // guards stores
    QWaitCondition idle;
    int stores = 0; // stores with a write scheduled
};

// What the stores of one path share: the records as the UI thread sees them, and the newest state
// not yet taken by the writer.
struct TrackingStore::State : std::enable_shared_from_this<TrackingStore::State>
{
    State(const QString &path, TrackingFiles &files)
        : path(path)
        , files(files)
    {
    }

    void load(Clock &clock);
    void changed();
    void writePending();

    const QString path;
    TrackingFiles &files;
    QMap<QString, QVariantMap> records; // UI thread only

    QMutex mutex; // guards pending, hasPending and scheduled
    QMap<QString, QVariantMap> pending;
    // Needed beside pending because an empty map is a state to write too, as after the last record
    // is removed.
    bool hasPending = false;
    // Stays true from the start of a task until the writer finds nothing pending, so a State has
    // at most one task at a time.
    bool scheduled = false;
};

namespace {

QByteArray serialize(const QMap<QString, QVariantMap> &records)
{
    QJsonObject object;
    for (auto it = records.begin(); it != records.end(); ++it)
        object.insert(it.key(), QJsonObject::fromVariantMap(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// QSaveFile's copies: the file name, a dot and six characters, renamed over the file on commit.
void removeTemporaryCopies(const QString &path)
{
    const QFileInfo info(path);
    QDir dir = info.dir();
    const QString corrupt = info.fileName() + QStringLiteral(".corrupt-");
    for (const QString &name : dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        if (name.startsWith(corrupt))
            continue;
        if (dir.remove(name))
            qInfo().noquote() << "tracking: removed the unfinished copy" << dir.filePath(name);
    }
}

} // namespace

void TrackingStore::State::load(Clock &clock)
{
    removeTemporaryCopies(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // Moved aside so that the next write does not replace the unreadable content; the store starts
    // empty.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = path + QStringLiteral(".corrupt-") + QString::number(clock.now());
        qWarning().noquote() << "tracking: store" << path << "is unreadable, kept as" << aside;
        QFile::rename(path, aside);
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        records.insert(it.key(), it.value().toObject().toVariantMap());
}

void TrackingStore::State::changed()
{
    // Changes made while a write is running only replace pending: five of them lead to one further
    // write, of the newest state.
    QMutexLocker lock(&mutex);
    pending = records; // shares the data; the UI thread's next change copies it
    hasPending = true;
    if (scheduled)
        return;
    scheduled = true;
    // Called with this State's mutex held, as is writeEnded(). The order is the State's mutex
    // first, then that of TrackingFiles; taking them the other way round could deadlock.
    files.writeStarted();
    files.d->writer.start([self = shared_from_this()] { self->writePending(); });
}

void TrackingStore::State::writePending()
{
    for (;;) {
        QMap<QString, QVariantMap> snapshot;
        {
            QMutexLocker lock(&mutex);
            // The check and the reset share one lock. A change made just before is seen here, and
            // one made just after finds scheduled false and starts a new task.
            if (!hasPending) {
                scheduled = false;
                files.writeEnded();
                return;
            }
            // Takes the snapshot and lets go of the mutex, so the UI thread does not wait for the
            // disk.
            snapshot = std::exchange(pending, {});
            hasPending = false;
        }
        if (!QDir().mkpath(QFileInfo(path).path())) {
            qWarning().noquote() << "tracking: cannot create the folder of" << path;
            // Goes back to the check instead of returning, as only that way out resets scheduled
            // and the count. This snapshot is dropped, but the next change writes all records
            // again.
            continue;
        }
        // Replaces the file only on commit(), so a failed write leaves the previous content in
        // place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(serialize(snapshot)) < 0 || !file.commit())
            qWarning().noquote() << "tracking: cannot write" << path << "-" << file.errorString();
    }
}

// A name that is empty, starts with a dot or contains a slash or backslash leaves the store
// without a State, as does an empty storage folder. records() is then empty, and put() and
// remove() return false.
TrackingStore::TrackingStore(Platform &platform, TrackingFiles &files, const QString &name, int maxRecords)
    : m_files(&files)
    , m_maxRecords(std::max(1, maxRecords))
{
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
    if (!plain || platform.dirs().storageDir().isEmpty())
        return;
    m_path = platform.dirs().resolve(QStringLiteral("lso/") + name + QStringLiteral(".json"), true);
    m_state = files.stateOf(m_path, platform.clock());
}

QMap<QString, QVariantMap> TrackingStore::records() const
{
    return m_state ? m_state->records : QMap<QString, QVariantMap>();
}

bool TrackingStore::put(const QString &key, const QVariantMap &record)
{
    if (!m_state)
        return false;
    QMap<QString, QVariantMap> &records = m_state->records;
    records.insert(key, record);
    if (records.size() > m_maxRecords) {
        QList<QString> keys = records.keys();
        // Compares keys as numbers, since as text "10" sorts before "9". With a limit of 3 and
        // keys 8, 9, 10 and 11, excess is 1 and 8 goes. A key that is no number counts as 0.
        const auto older = [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); };
        // Can be more than 1 when the loaded file held more records than the limit.
        const qsizetype excess = records.size() - m_maxRecords;
        std::nth_element(keys.begin(), keys.begin() + (excess - 1), keys.end(), older);
        keys.resize(excess);
        // The new record itself goes only when all others are newer.
        for (const QString &old : std::as_const(keys))
            records.remove(old);
    }
    m_state->changed();
    return true;
}

// True also for a key that is not there, in which case nothing is written.
bool TrackingStore::remove(const QString &key)
{
    if (!m_state)
        return false;
    if (m_state->records.remove(key))
        m_state->changed();
    return true;
}

void TrackingStore::waitForWrites()
{
    m_files->waitForWrites();
}

TrackingFiles::TrackingFiles()
    : d(std::make_unique<Private>())
{
    // One thread runs the tasks of all stores one after another; the expiry of -1 keeps it alive
    // between them.
    d->writer.setMaxThreadCount(1);
    d->writer.setExpiryTimeout(-1);
}

TrackingFiles::~TrackingFiles()
{
    // Queued tasks use this object and its mutex, so they have to end before d is destroyed.
    d->writer.waitForDone();
}

// The file is loaded only on the first request for a path. The table of states has no lock, so
// calls must come from one thread.
std::shared_ptr<TrackingStore::State> TrackingFiles::stateOf(const QString &path, Clock &clock)
{
    std::shared_ptr<TrackingStore::State> &state = d->states[path];
    if (!state) {
        state = std::make_shared<TrackingStore::State>(path, *this);
        state->load(clock);
    }
    return state;
}

void TrackingFiles::writeStarted()
{
    QMutexLocker lock(&d->mutex);
    ++d->stores;
}

void TrackingFiles::writeEnded()
{
    QMutexLocker lock(&d->mutex);
    if (--d->stores == 0)
        d->idle.wakeAll();
}

// Returns when the writes have ended, whether or not they succeeded. The loop checks the count
// again because a wait can wake early.
void TrackingFiles::waitForWrites()
{
    QMutexLocker lock(&d->mutex);
    while (d->stores > 0)
        d->idle.wait(&d->mutex);
}
