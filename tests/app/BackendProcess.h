#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real back end, started on 127.0.0.1 with an ephemeral port over a fresh SQLite file in dir, and
// stopped with the object. settings are "NAME=value" lines added to its environment (QUIZ_GAMES_PER_DAY=1).
// A port other than 0 is taken instead of an ephemeral one (a back end that comes up where the app
// found none before).
class BackendProcess
{
public:
    explicit BackendProcess(const QString &dir, const QStringList &settings = {}, quint16 port = 0);
    ~BackendProcess();

    // 0 when the program did not start.
    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Runs the admin command on the same database and returns its standard output.
    QByteArray admin(const QStringList &arguments) const;
    // The requests answered so far by route, as the access log names them ("GET /news/:quiz"). The back end
    // writes its log out every 100 ms and when it stops; empty when the log cannot be read.
    QMap<QString, int> requestCounts() const;
    // Stops the back end; its log is then complete.
    void stop();
    // A property file whose service addresses point at base, followed by extra lines.
    static QByteArray properties(const QString &base, const QByteArray &extra = {});

private:
    QString m_database;
    QString m_accessLog;
    QProcess m_process;
    quint16 m_port = 0;
};
