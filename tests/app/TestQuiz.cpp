/*
 * Builds the app's services over a platform with a mock clock, a restricted network and folders
 * inside a temporary directory. The write and install functions only put files into those folders;
 * the services find them when they next read. The platform and the files outlive restart(), which
 * replaces the services alone, so a test can see what a new start of the app makes of the stored
 * state.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/OfflineNetwork.h"
#include "platform/Platform.h"
#include "util/BackendClients.h"
#include "util/PropertyFileLoader.h"
#include "util/TreeCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlExtensionPlugin>

// Every test can load the app's QML: the module of its types and the module of its files.
Q_IMPORT_QML_PLUGIN(Quiz_CorePlugin)
Q_IMPORT_QML_PLUGIN(QuizPlugin)

namespace {
// Hands out one given uid at once, inside the call and without a request. The failure function is
// left unnamed because it is never called.
class FixedUid : public BackendClients
{
public:
    FixedUid(ModelLocator &model, PropertyFileLoader &loader, QString uid)
        : BackendClients(model, loader)
        , m_uid(std::move(uid))
    {
    }
    void fetchUid(std::function<void(const QString &)> ready, std::function<void()>) override
    {
        if (ready)
            ready(m_uid);
    }

private:
    QString m_uid;
};
} // namespace

TestQuiz::TestQuiz()
    : m_platform(std::make_unique<Platform>())
{
    m_platform->clock().setMockTime(START_TIME);
    // The sample quiz's addresses are those of the local back end of make run, which may be up beside
    // the tests: a test reaches only the back ends it starts itself.
    m_platform->setNetwork(std::make_unique<OfflineNetwork>(QStringList{QStringLiteral("127.0.0.1:8377")}));
    QDir(m_dir.path()).mkpath(QStringLiteral("app"));
    QDir(m_dir.path()).mkpath(QStringLiteral("storage"));
    m_platform->dirs().setApplicationDir(appDir());
    m_platform->dirs().setStorageDir(storageDir());
    // Built last, so that the services find the clock, network and folders already set.
    m_services = std::make_unique<AppServices>(*m_platform);
}

TestQuiz::~TestQuiz()
{
    m_services.reset(); // the loader waits for the record stores' writes, before the folders go
    m_platform.reset();
}

QString TestQuiz::appDir() const
{
    return m_dir.filePath(QStringLiteral("app"));
}

QString TestQuiz::storageDir() const
{
    return m_dir.filePath(QStringLiteral("storage"));
}

void TestQuiz::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = QDir(appDir()).filePath(relativePath);
    // Opening a file for writing does not create its folders, and the relative path may name new
    // ones.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void TestQuiz::writeProperties(const QByteArray &text, bool inStorage) const
{
    const QString path = QDir(inStorage ? storageDir() : appDir()).filePath(PropertyFileLoader::PROPERTIES_FILENAME);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

void TestQuiz::writeImage(const QString &relativePath, QSize size, QColor color) const
{
    const QString path = QDir(appDir()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    // The format is named, so the file is a PNG whatever its suffix says.
    image.save(path, "PNG");
}

void TestQuiz::installShippedDatabase() const
{
    const QDir shipped(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR "/assets/db"));
    QDir().mkpath(appDir() + QStringLiteral("/assets/db"));
    // QFile::copy does not overwrite: a database file already in place stays as it is.
    for (const QString &name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), appDir() + QStringLiteral("/assets/db/") + name);
}

void TestQuiz::installSampleQuiz() const
{
    TreeCopy::copyAssets(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR), appDir());
    QFile file(appDir() + QStringLiteral("/assets/properties.props"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray text = file.readAll();
    file.close();
    // Moves the sample's service addresses from port 8377 to port 1 and turns its advertising off;
    // all other lines stay as copied.
    text.replace("127.0.0.1:8377", "127.0.0.1:1").replace("displayAd=true", "displayAd=false");
    writeProperties(text);
}

void TestQuiz::restart()
{
    // Without this reset the new services would be built while the old ones still lived, since the
    // assignment below destroys the old object only after the new one is complete.
    m_services.reset();
    m_services = std::make_unique<AppServices>(*m_platform);
    // The uid answer was set on the services just discarded, so it is set again; an empty uid
    // means that none was fixed.
    if (!m_fixedUid.isEmpty())
        answerUid(m_fixedUid);
}

void TestQuiz::answerUid(const QString &uid)
{
    m_fixedUid = uid;
    // The uid is captured by value, because the factory is kept beyond this call and may make
    // several clients.
    m_services->setBackendFactory([uid](ModelLocator &model, PropertyFileLoader &loader) {
        return std::make_unique<FixedUid>(model, loader, uid);
    });
}
