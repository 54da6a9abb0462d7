#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// Invocation of the app by URL. The URL that started the app arrives as the first command-line argument;
// a later start with a URL while the app runs hands its URL to the running app over a local socket
// (one per storage directory) and then exits.
class AppInvocation : public QObject
{
    Q_OBJECT
public:
    explicit AppInvocation(const QString &storageDir, QObject *parent = nullptr);
    ~AppInvocation() override;

    // Tries to hand arguments to an app that already runs for the same storage directory.
    // Returns true when a running app took them; this process should then exit.
    bool handToRunningInstance(const QStringList &arguments) const;
    // Starts listening for later invocations. Returns false when the socket cannot be opened
    // (the app then runs without second-start hand-over).
    bool listen();

    QString socketName() const { return m_socketName; }

signals:
    // The arguments of one invocation, the URL first; empty for a start without URL.
    void invoked(const QStringList &arguments);

private:
    QString m_socketName;
    QLocalServer *m_server = nullptr;
};
