// Kill-sweep driver for the content update (see kill-sweep): a package of version 200 on a local server,
// once over a storage tree of version 100 with an installation of 300, once at a first start.
// The run does the whole update step of each; the check starts the app's loader over each storage tree,
// as the next start does, and requires every content file to carry the version that the tree's
// property file names.
#include "AppServices.h"
#include "../app/FixedAnswerServer.h"
#include "../app/TestZip.h"

#include "component/Progressbar.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"
#include "util/UpdateHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>


#include <cstdio>

namespace {
// The content files of every version; each holds "version=<n>" (the property file: "timestamp=<n>").
const QStringList kContent = {
    QStringLiteral("assets/text/about.html"), QStringLiteral("assets/text/impressum.html"),
    QStringLiteral("assets/questions.txt"),   QStringLiteral("assets/img/qimg/flagge.png"),
    QStringLiteral("assets/db/quiz.db"),
};

QByteArray contentOf(const QString &name, int version, int port = 1)
{
    if (name == PropertyFileLoader::PROPERTIES_FILENAME)
        return QStringLiteral("timestamp=%1\ncheckurl=http://127.0.0.1:%2/version\nupdateurl=http://127.0.0.1:%2/package/\n")
            .arg(version)
            .arg(port)
            .toUtf8();
    return "version=" + QByteArray::number(version) + "\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList allFiles()
{
    return kContent + QStringList{PropertyFileLoader::PROPERTIES_FILENAME};
}

// Lays out a tree of the given version under root; the property file names the given server port.
bool writeTree(const QString &root, int version)
{
    for (const QString &name : allFiles())
        if (!writeFile(QDir(root).filePath(name), contentOf(name, version)))
            return false;
    return true;
}

bool writePackage(const QString &path, int version)
{
    QList<QPair<QString, QByteArray>> entries;
    for (const QString &name : allFiles())
        entries.append({name, contentOf(name, version)});
    return writeZip(path, entries);
}

void setDirs(Platform &platform, const QString &dir)
{
    platform.dirs().setApplicationDir(QDir(dir).filePath(QStringLiteral("app")));
    platform.dirs().setStorageDir(QDir(dir).filePath(QStringLiteral("storage")));
}

// Two update steps in one run, each in its own folder: a storage tree of version 100 with a newer
// installation of version 300 (copied first, then the package follows), and a first start of an
// installation of version 100 without a storage tree (copied before the package is laid over it).
const QStringList kScenarios = {QStringLiteral("newer-installation"), QStringLiteral("first-start")};

bool isFirstStart(const QString &scenarioDir)
{
    return scenarioDir.endsWith(QLatin1String("first-start"));
}

int prepare(const QString &dir)
{
    for (const QString &scenario : kScenarios) {
        const QDir root(QDir(dir).filePath(scenario));
        if ((!isFirstStart(root.path()) && !writeTree(root.filePath(QStringLiteral("storage")), 100))
            || !writeTree(root.filePath(QStringLiteral("app")), isFirstStart(root.path()) ? 100 : 300) || !writePackage(root.filePath(QStringLiteral("200.zip")), 200))
            return 1;
        QDir().mkpath(root.filePath(QStringLiteral("storage")));
    }
    return 0;
}

// The app's services of one step; they go when the step ends, once the loader's image decodes are done.
struct StepServices {
    explicit StepServices(Platform &platform)
        : set(platform)
    {
    }
    AppServices set;
    ~StepServices() { QThreadPool::globalInstance()->waitForDone(); }
};

// One update step as the first home screen runs it, against a server that offers version 200.
int runStep(const QString &dir)
{
    Platform platform;
    setDirs(platform, dir);
    FixedAnswerServer server({{"200"}, {readFile(QDir(dir).filePath(QStringLiteral("200.zip")))}});
    const QString port = server.base().section(QLatin1Char(':'), -1);
    // The trees point at this run's server; each file is replaced in one step, so a kill here leaves
    // a tree that only misses the server.
    for (const QString &root : {platform.dirs().applicationDir(), platform.dirs().storageDir()}) {
        QSaveFile props(QDir(root).filePath(PropertyFileLoader::PROPERTIES_FILENAME));
        if (!QFileInfo::exists(props.fileName()))
            continue;
        const QByteArray text = readFile(props.fileName()).replace("127.0.0.1:1/", "127.0.0.1:" + port.toUtf8() + "/");
        if (!props.open(QIODevice::WriteOnly) || props.write(text) != text.size() || !props.commit())
            return 1;
    }
    StepServices services(platform);
    services.set.loader();
    Progressbar bar;
    UpdateHelper helper(services.set.loader(), &bar, {});
    int status = 2;
    QObject::connect(&helper, &UpdateHelper::updateDone, [&] {
        status = readFile(platform.dirs().resolve(PropertyFileLoader::PROPERTIES_FILENAME, true)).contains("timestamp=200") ? 0 : 3;
        QCoreApplication::quit();
    });
    helper.copyAssetsToLocal();
    helper.checkForNewOnlineAssets();
    if (!helper.hasEnded())
        QCoreApplication::exec();
    QThreadPool::globalInstance()->waitForDone(); // image decodes of the loader
    return status;
}

int run(const QString &dir)
{
    for (const QString &scenario : kScenarios)
        if (const int status = runStep(QDir(dir).filePath(scenario)))
            return status;
    return 0;
}

// The next start: the loader reads the storage tree; every file must carry the tree's version. At a
// first start the tree may not exist yet; then nothing of it may be there.
int checkStep(const QString &dir)
{
    Platform platform;
    setDirs(platform, dir);
    StepServices services(platform);
    PropertyFileLoader *loader = &services.set.loader();
    const QString version = loader->getValue(QStringLiteral("timestamp"));
    if (isFirstStart(dir) && !loader->useStorageDir()) {
        // A package file may wait there; the next update step deletes it.
        QStringList left = QDir(platform.dirs().storageDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(QStringLiteral("200.zip.part"));
        left.removeAll(QStringLiteral("200.zip"));
        if (left.isEmpty())
            return 0;
        std::printf("first start without a tree, but the storage holds %s\n", qPrintable(left.join(QLatin1Char(' '))));
        return 1;
    }
    if (!loader->useStorageDir() || version.isEmpty()) {
        std::printf("no readable storage tree (timestamp '%s')\n", qPrintable(version));
        return 1;
    }
    int failures = 0;
    for (const QString &name : kContent) {
        // The working database survives the copy of an installation; only a package replaces it.
        const bool keptDatabase = name.endsWith(QLatin1String("quiz.db")) && version == QLatin1String("300") && !isFirstStart(dir);
        const QString expected = keptDatabase ? QStringLiteral("100") : version;
        const QByteArray bytes = readFile(platform.dirs().resolve(name, true));
        if (bytes != "version=" + expected.toUtf8() + "\n") {
            std::printf("%s, tree of version %s: %s holds '%s'\n", qPrintable(QFileInfo(dir).fileName()), qPrintable(version),
                        qPrintable(name), bytes.trimmed().constData());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int check(const QString &dir)
{
    int failures = 0;
    for (const QString &scenario : kScenarios)
        failures += checkStep(QDir(dir).filePath(scenario));
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: crash_update prepare|run|check DIR\n");
        return 2;
    }
    const QString &command = args[1];
    int status = 2;
    if (command == QLatin1String("prepare"))
        status = prepare(args[2]);
    else if (command == QLatin1String("run"))
        status = run(args[2]);
    else if (command == QLatin1String("check"))
        status = check(args[2]);
    return status;
}
