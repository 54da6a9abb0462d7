#pragma once

#include "TestZip.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The real back end for a test: quiz-server on 127.0.0.1 with an ephemeral port over a fresh SQLite
// file in a temporary folder. Stopped when destroyed.
class BackEnd
{
public:
    BackEnd();
    ~BackEnd();

    bool isRunning() const { return m_port != 0; }
    // http://127.0.0.1:<port>
    QString base() const;
    // Publishes a content package for the sample quiz with the admin command; false when refused.
    bool publish(const QString &zipPath) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A package of the sample quiz: assets/properties.props with the timestamp, then the extra entries.
QList<QPair<QString, QByteArray>> packageEntries(const QByteArray &properties, const QList<QPair<QString, QByteArray>> &extra = {});
