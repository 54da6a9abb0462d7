#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "AppServices.h"
#include "platform/Platform.h"

class ModelLocator;
class PropertyFileLoader;
class RandomSource;
class TrackingHelper;

// A throw-away quiz for a test: an application directory and a storage directory in a temporary
// folder, a fresh platform in mock time, and a fresh set of the app's services, each of which is built
// on its first use (so the test writes its files first).
class TestQuiz
{
public:
    static constexpr qint64 START_TIME = 1'767'225'600'000; // 2026-01-01 00:00 UTC

    TestQuiz();
    ~TestQuiz();

    QString appDir() const;
    QString storageDir() const;
    // Writes assets/properties.props under the application (or storage) directory.
    void writeProperties(const QByteArray &text, bool inStorage = false) const;
    // Writes a PNG of the given size and colour at a path relative to the application directory.
    void writeImage(const QString &relativePath, QSize size = QSize(4, 4), QColor color = Qt::red) const;
    void writeFile(const QString &relativePath, const QByteArray &bytes) const;
    // Installs the sample quiz's shipped database and schema scripts (assets/db/) in the application directory.
    void installShippedDatabase() const;
    // Installs the sample quiz as the application directory, its back-end addresses pointed at a closed port.
    void installSampleQuiz() const;
    // Starts the app over on the same directories: a new set of services, as after a restart.
    void restart();

    Platform &platform() { return *m_platform; }
    AppServices &services() { return *m_services; }
    ModelLocator &model() { return m_services->model(); }
    PropertyFileLoader &loader() { return m_services->loader(); }
    TrackingHelper &tracking() { return m_services->tracking(); }
    RandomSource &random() { return m_services->random(); }
    ViewContext viewContext() { return m_services->viewContext(); }
    // The back end's identity service answers every request for a player id with uid at once, also
    // after a restart.
    void answerUid(const QString &uid);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<AppServices> m_services;
    QString m_fixedUid;
};
