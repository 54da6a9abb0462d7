/*
 * Lets a second start pass its arguments to the running app through a local socket named after the
 * storage directory. A process tries handToRunningInstance() first and calls listen() only when
 * nobody answers, because listen() removes a socket name it finds taken. The sender joins the
 * arguments with newlines and disconnects; the receiver then splits the message and emits
 * invoked().
 */
#include "AppInvocation.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kHandOverTimeoutMs = 1000;
constexpr qint64 kMaxMessageBytes = 64 * 1024;
}

// The hash gives a short name free of path separators. It covers the path's text, so both
// processes must spell the directory the same way to meet.
AppInvocation::AppInvocation(const QString &storageDir, QObject *parent)
    : QObject(parent)
    , m_socketName(QStringLiteral("quiz-")
                   + QString::fromLatin1(QCryptographicHash::hash(storageDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)))
{
}

AppInvocation::~AppInvocation() = default;

bool AppInvocation::handToRunningInstance(const QStringList &arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(kHandOverTimeoutMs))
        return false;
    socket.write(arguments.join(QLatin1Char('\n')).toUtf8());
    socket.flush();
    socket.waitForBytesWritten(kHandOverTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool AppInvocation::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketName)) {
        // A socket file left behind by a crashed run blocks the name; nobody answered on it above.
        QLocalServer::removeServer(m_socketName);
        if (!m_server->listen(m_socketName)) {
            qWarning().noquote() << "invocation: cannot listen for second starts:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // The message carries no length or end mark, so the disconnection tells that it is
            // complete.
            connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                const QByteArray message = socket->readAll().left(kMaxMessageBytes);
                socket->deleteLater();
                const QStringList arguments = QString::fromUtf8(message).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                if (!arguments.isEmpty())
                    emit invoked(arguments);
            });
        }
    });
    return true;
}
