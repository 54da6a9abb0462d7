#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A throw-away quiz for a test: an application directory and a storage directory in a temporary
// folder, a fresh platform in mock time, and no shared model or loader yet.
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
    // Starts the app over on the same directories: a new game model and property loader, as after a restart.
    void restart() const;

private:
    QTemporaryDir m_dir;
};
