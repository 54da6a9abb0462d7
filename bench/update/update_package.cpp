// Peak memory and the longest stall of the UI thread while one update step installs a large package
// from the real back end (quiz-server in its own process, so its memory does not count).
//
//   update_package [MEGABYTES]
//
// Prints the package size, the step's duration, the growth of the peak resident set over the peak
// before the step (ratio to the package size), and the longest gap between two ticks of a 1 ms timer on
// the UI thread (ratio to the step's duration).
#include "AppServices.h"
#include "../../tests/app/BackEnd.h"

#include "component/Progressbar.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"
#include "util/UpdateHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <sys/resource.h>

#include <cstdio>

namespace {
double peakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QByteArray properties(qint64 version, const QString &base)
{
    return QStringLiteral("timestamp=%1\ncheckurl=%2/content/allgemeinwissen/version\nupdateurl=%2/content/allgemeinwissen/package/\n")
        .arg(version)
        .arg(base)
        .toUtf8();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A package of incompressible images (stored, 4 MB each) written in 1 MB pieces.
bool writePackage(const QString &path, int megabytes, const QString &base)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QuaZipFile props(&zip);
    if (!props.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("assets/properties.props"))))
        return false;
    props.write(properties(200, base));
    props.close();
    QByteArray piece(1024 * 1024, Qt::Uninitialized);
    for (int image = 0; image * 4 < megabytes; ++image) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("assets/img/qimg/bild-%1.png").arg(image)), nullptr, 0, 0))
            return false;
        for (int mb = 0; mb < 4; ++mb) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
            file.write(piece);
        }
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Platform platform;
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir;
    BackEnd server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "update_package: the back end did not start\n");
        return 1;
    }
    const QString zipPath = dir.filePath(QStringLiteral("package.zip"));
    if (!writePackage(zipPath, megabytes, server.base()) || !server.publish(zipPath)) {
        std::fprintf(stderr, "update_package: cannot publish the package\n");
        return 1;
    }
    const double packageMb = double(QFileInfo(zipPath).size()) / (1024.0 * 1024.0);
    QFile::remove(zipPath);
    platform.dirs().setApplicationDir(dir.filePath(QStringLiteral("app")));
    platform.dirs().setStorageDir(dir.filePath(QStringLiteral("storage")));
    writeFile(dir.filePath(QStringLiteral("app/assets/properties.props")), properties(100, server.base()));
    writeFile(dir.filePath(QStringLiteral("storage/assets/properties.props")), properties(100, server.base()));
    AppServices services(platform);
    services.loader();

    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });

    const double rssBefore = peakRssMegabytes();
    Progressbar bar;
    UpdateHelper helper(services.loader(), &bar, {});
    QElapsedTimer step;
    QObject::connect(&helper, &UpdateHelper::updateDone, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    step.start();
    sinceTick.start();
    ticker.start(1);
    helper.copyAssetsToLocal();
    helper.checkForNewOnlineAssets();
    app.exec();
    const qint64 stepMs = step.elapsed();
    const double growth = peakRssMegabytes() - rssBefore;
    const bool installed = QFile(dir.filePath(QStringLiteral("storage/assets/img/qimg/bild-0.png"))).size() == 4 * 1024 * 1024;

    std::printf("package:               %.1f MB (%s)\n", packageMb, installed ? "installed" : "NOT installed");
    std::printf("update step:           %lld ms\n", qint64(stepMs));
    std::printf("peak memory growth:    %.1f MB  (ratio to package %.2f)\n", growth, growth / packageMb);
    std::printf("longest UI-thread stall: %lld ms  (ratio to step %.2f)\n", qint64(longestStall), double(longestStall) / double(stepMs));
    return installed ? 0 : 1;
}
