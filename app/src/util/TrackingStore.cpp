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

// What the stores of one path share: the records as the UI thread sees them, and the newest state
// not yet taken by the writer.
struct TrackingStore::State : std::enable_shared_from_this<TrackingStore::State>
{
    explicit State(const QString &path)
        : path(path)
    {
    }

    void load(Clock &clock);
    void changed();
    void writePending();

    const QString path;
    QMap<QString, QVariantMap> records; // UI thread only

    QMutex mutex; // guards pending, hasPending and scheduled
    QMap<QString, QVariantMap> pending;
    bool hasPending = false;
    bool scheduled = false;
};

namespace {

// One writer thread for every store, so writes of one path never overlap. It lives while the app runs.
QThreadPool &writer()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        // Changes made before the application object goes are written before the process ends.
        qAddPostRoutine([] { writer().waitForDone(); });
        return p;
    }();
    return *pool;
}

// The number of stores with writes scheduled, for waitForWrites().
struct Busy
{
    QMutex mutex;
    QWaitCondition idle;
    int stores = 0;
};

Busy &busy()
{
    static Busy b;
    return b;
}

QHash<QString, std::shared_ptr<TrackingStore::State>> &states()
{
    static QHash<QString, std::shared_ptr<TrackingStore::State>> all;
    return all;
}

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
    QMutexLocker lock(&mutex);
    pending = records; // shares the data; the UI thread's next change copies it
    hasPending = true;
    if (scheduled)
        return;
    scheduled = true;
    {
        QMutexLocker busyLock(&busy().mutex);
        ++busy().stores;
    }
    writer().start([self = shared_from_this()] { self->writePending(); });
}

void TrackingStore::State::writePending()
{
    for (;;) {
        QMap<QString, QVariantMap> snapshot;
        {
            QMutexLocker lock(&mutex);
            if (!hasPending) {
                scheduled = false;
                QMutexLocker busyLock(&busy().mutex);
                if (--busy().stores == 0)
                    busy().idle.wakeAll();
                return;
            }
            snapshot = std::exchange(pending, {});
            hasPending = false;
        }
        if (!QDir().mkpath(QFileInfo(path).path())) {
            qWarning().noquote() << "tracking: cannot create the folder of" << path;
            continue;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(serialize(snapshot)) < 0 || !file.commit())
            qWarning().noquote() << "tracking: cannot write" << path << "-" << file.errorString();
    }
}

TrackingStore::TrackingStore(Platform &platform, const QString &name, int maxRecords)
    : m_maxRecords(std::max(1, maxRecords))
{
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
    if (!plain || platform.dirs().storageDir().isEmpty())
        return;
    m_path = platform.dirs().resolve(QStringLiteral("lso/") + name + QStringLiteral(".json"), true);
    std::shared_ptr<State> &state = states()[m_path];
    if (!state) {
        state = std::make_shared<State>(m_path);
        state->load(platform.clock());
    }
    m_state = state;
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
        const auto older = [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); };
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
    QMutexLocker lock(&busy().mutex);
    while (busy().stores > 0)
        busy().idle.wait(&busy().mutex);
}
