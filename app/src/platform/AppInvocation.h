#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One app per storage folder, and invocation of the app by URL. The URL that started the app arrives as
// the first command-line argument. The app that runs on a storage folder holds the lock file quiz.lock in
// it and listens on a local socket named after the folder; a later start on the same folder hands its
// arguments (its URL, or none) to it over that socket and exits. A lock whose process is gone, as after a
// kill, is taken over, and so is the socket it left behind.
class AppInvocation : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        // This process is the app of its storage folder (or the folder cannot hold a lock: it runs unguarded).
        Running,
        // The app that runs on the folder took the arguments; this process should exit.
        HandedOver,
        // An app runs on the folder but did not answer; this process should exit without touching the folder.
        Unanswered,
    };

    explicit AppInvocation(const QString &storageDir, QObject *parent = nullptr);
    ~AppInvocation() override;

    // Makes this process the app of its storage folder, or hands arguments to the app that is.
    // Invocations that arrive from now on are held until startDelivering().
    Claim claim(const QStringList &arguments);
    // Emits the invocations held so far, and each later one as it arrives.
    void startDelivering();

signals:
    // The arguments of one later start, the URL first; empty for a start without URL.
    void invoked(const QStringList &arguments);

private:
    bool handToRunningInstance(const QStringList &arguments) const;
    void listen();
    void receive(QLocalSocket *socket);
    void deliver(const QStringList &arguments);

    QString m_storageDir;
    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_delivering = false;
    QList<QStringList> m_held;
};
