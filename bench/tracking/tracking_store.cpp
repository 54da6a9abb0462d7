// Time the UI thread spends on one change of the usage-record store when it holds 5,000 records: storing
// a new record and removing one, against writing one record's JSON to a file of its own in one step, all
// in this run. Prints the median of N changes of each in ms and the ratios to the baseline.

#include "platform/Platform.h"
#include "util/TrackingStore.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int RECORDS = 5000;
constexpr qint64 FIRST_KEY = 1'767'225'600'000;

using bench::median;
using bench::timeMs;

QVariantMap record(qint64 key)
{
    return {{QStringLiteral("appId"), QStringLiteral("allgemeinwissen")},
            {QStringLiteral("currentMillis"), QString::number(key)},
            {QStringLiteral("language"), QStringLiteral("de")},
            {QStringLiteral("manufacturer"), QStringLiteral("Apple")},
            {QStringLiteral("method"), QStringLiteral("internal")},
            {QStringLiteral("model"), QStringLiteral("iPhone")},
            {QStringLiteral("os"), QStringLiteral("iPhone OS")},
            {QStringLiteral("osVersion"), QStringLiteral("10.3")},
            {QStringLiteral("privateUniqueId"), QStringLiteral("3f2a9c1e-5b7d-4e21-9a0c-8d6f4b2e1a37")},
            {QStringLiteral("screen"), QStringLiteral("New game")},
            {QStringLiteral("screenHeight"), QStringLiteral("1334")},
            {QStringLiteral("screenWidth"), QStringLiteral("750")},
            {QStringLiteral("version"), QStringLiteral("2.1")}};
}

// A store file of RECORDS records, written directly: filling it change by change would take long.
void fill(const QString &path)
{
    QJsonObject object;
    for (int i = 0; i < RECORDS; ++i)
        object.insert(QString::number(FIRST_KEY + i), QJsonObject::fromVariantMap(record(FIRST_KEY + i)));
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Platform platform;
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    QTemporaryDir storage;
    platform.dirs().setStorageDir(storage.path());
    TrackingFiles files;
    TrackingStore store(platform, files, QStringLiteral("bench"));
    fill(store.path());
    store.records(); // the first read of a start is not a change

    std::vector<double> baseline, put, remove;
    qint64 next = FIRST_KEY + RECORDS;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(timeMs([&] {
            QSaveFile file(storage.filePath(QStringLiteral("one.json")));
            file.open(QIODevice::WriteOnly);
            file.write(QJsonDocument(QJsonObject::fromVariantMap(record(next))).toJson(QJsonDocument::Compact));
            file.commit();
        }));
        const qint64 key = next++;
        put.push_back(timeMs([&] { store.put(QString::number(key), record(key)); }));
        store.waitForWrites();
        remove.push_back(timeMs([&] { store.remove(QString::number(key)); }));
        store.waitForWrites();
    }
    const double base = median(baseline);
    std::printf("tracking store of %d records, UI-thread cost of a change (median of %d): one-record file %.3f ms, "
                "store a record %.3f ms (x%.2f), remove a record %.3f ms (x%.2f)\n",
                RECORDS, runs, base, median(put), median(put) / base, median(remove), median(remove) / base);
    return 0;
}
