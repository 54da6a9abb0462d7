// Time to open the local database: the first open (copy of the shipped file and all schema scripts) and
// a later open (each script only looked up), against opening an empty SQLite file, all in this run.
// Prints the median of N runs of each in ms and the ratios to the baseline.
//
//   open_database [N]            the timings
//   open_database --open DIR     one open on the storage folder DIR (the first when DIR is empty), for
//                                counting its system calls from outside (bench/database/run)

#include "AppServices.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;
using bench::timeMs;

// Starts the app's services over (the old set goes first) and opens their database.
void openOnce(Platform &platform, std::unique_ptr<AppServices> &services)
{
    services.reset();
    services = std::make_unique<AppServices>(platform);
    LocalDatabase *db = services->loader().database();
    bool ready = false;
    db->openDatabase([&] { ready = true; });
    db->dbConnection()->waitForIdle();
    if (!ready)
        std::fprintf(stderr, "database did not become ready\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Platform platform;
    platform.dirs().setApplicationDir(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR));
    if (argc == 3 && QByteArrayView(argv[1]) == "--open") {
        platform.dirs().setStorageDir(QString::fromLocal8Bit(argv[2]));
        std::unique_ptr<AppServices> services;
        openOnce(platform, services);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    std::vector<double> baseline, first, later;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir storage;
        baseline.push_back(timeMs([&] {
            SqlConnection connection;
            connection.open(storage.filePath(QStringLiteral("empty.db")));
            connection.waitForIdle();
        }));
        platform.dirs().setStorageDir(storage.path());
        std::unique_ptr<AppServices> services;
        first.push_back(timeMs([&] { openOnce(platform, services); }));
        later.push_back(timeMs([&] { openOnce(platform, services); }));
        services.reset();
    }
    const double base = median(baseline);
    std::printf("database open (median of %d): empty file %.2f ms, first open %.2f ms (x%.1f), later open %.2f ms (x%.1f)\n",
                runs, base, median(first), median(first) / base, median(later), median(later) / base);
    return 0;
}
