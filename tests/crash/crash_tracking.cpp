// Kill-sweep driver of the usage-record store (see kill-sweep): a run stores and removes records one
// change at a time, each written before the next; a kill at any file operation must leave a store that
// the next start reads whole, as one of the states the run went through, with nothing else beside it.

#include "platform/Platform.h"
#include "util/TrackingStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include <cstdio>

namespace {

const QString STORE = QStringLiteral("crash");
constexpr qint64 FIRST_KEY = 1'767'225'600'000;
constexpr int PREPARED = 20;
constexpr int CHANGES = 12;

QVariantMap record(qint64 key)
{
    return {{QStringLiteral("appId"), QStringLiteral("allgemeinwissen")},
            {QStringLiteral("currentMillis"), QString::number(key)},
            {QStringLiteral("screen"), QStringLiteral("New game")},
            {QStringLiteral("privateUniqueId"), QStringLiteral("null")}};
}

// Change i (from 0) of the run: even ones store a new record, odd ones remove the oldest prepared one.
void change(TrackingStore &store, int i)
{
    if (i % 2 == 0)
        store.put(QString::number(FIRST_KEY + PREPARED + i), record(FIRST_KEY + PREPARED + i));
    else
        store.remove(QString::number(FIRST_KEY + i / 2));
}

// The keys after the first done changes of the run.
QSet<QString> keysAfter(int done)
{
    QSet<QString> keys;
    for (int i = 0; i < PREPARED; ++i)
        keys.insert(QString::number(FIRST_KEY + i));
    for (int i = 0; i < done; ++i) {
        if (i % 2 == 0)
            keys.insert(QString::number(FIRST_KEY + PREPARED + i));
        else
            keys.remove(QString::number(FIRST_KEY + i / 2));
    }
    return keys;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "crash_tracking: %s\n", qPrintable(why));
    return 1;
}

int check(Platform &platform, const QString &storePath)
{
    TrackingFiles stores;
    TrackingStore store(platform, stores, STORE);
    const QMap<QString, QVariantMap> records = store.records();
    const QStringList files = QFileInfo(storePath).dir().entryList(QDir::Files | QDir::Hidden);
    if (files != QStringList{QFileInfo(storePath).fileName()})
        return fail(QStringLiteral("after the start beside the store: ") + files.join(QLatin1Char(' ')));
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it.value() != record(it.key().toLongLong()))
            return fail(QStringLiteral("record %1 is not whole").arg(it.key()));
    }
    const QList<QString> keyList = records.keys();
    const QSet<QString> keys(keyList.begin(), keyList.end());
    for (int done = 0; done <= CHANGES; ++done) {
        if (keys == keysAfter(done))
            return 0;
    }
    return fail(QStringLiteral("the records are none of the run's states: ") + QStringList(keyList).join(QLatin1Char(' ')));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Platform platform;
    if (argc != 3)
        return fail(QStringLiteral("usage: crash_tracking prepare|run|check DIR"));
    const QString command = QString::fromLocal8Bit(argv[1]);
    platform.dirs().setStorageDir(QString::fromLocal8Bit(argv[2]));
    if (command == QLatin1String("check"))
        return check(platform, platform.dirs().resolve(QStringLiteral("lso/") + STORE + QStringLiteral(".json"), true));

    TrackingFiles files;
    TrackingStore store(platform, files, STORE);
    if (command == QLatin1String("prepare")) {
        for (int i = 0; i < PREPARED; ++i)
            store.put(QString::number(FIRST_KEY + i), record(FIRST_KEY + i));
    } else if (command == QLatin1String("run")) {
        for (int i = 0; i < CHANGES; ++i) {
            change(store, i);
            store.waitForWrites(); // each change its own write
        }
    } else {
        return fail(QStringLiteral("unknown command ") + command);
    }
    store.waitForWrites();
    return 0;
}
