#include "AppInvocation.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <optional>
#include <utility>

namespace {
// One attempt of a later start waits this long for the lock to come free or for a connection.
constexpr int kStepMs = 200;
// About ten seconds of attempts before a later start gives up on an app that holds the folder but does not
// listen.
constexpr int kAttempts = 50;
// How long a later start waits for the running app's answer: it reads its socket once its event loop runs.
constexpr int kAnswerMs = 10000;
constexpr qint64 kMaxMessageBytes = 64 * 1024;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// The folder as one name, however it was written: followed links, no "..", no trailing separator.
QString folderKey(const QString &storageDir)
{
    QDir().mkpath(storageDir);
    const QString canonical = QFileInfo(storageDir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(storageDir).absolutePath()) : canonical;
}

// A start's message: each argument on a line of its own, then an empty line. Line breaks inside an
// argument are left out, and so are arguments that are then empty.
QByteArray message(const QStringList &arguments)
{
    QByteArray bytes;
    for (QString argument : arguments) {
        argument.remove(QLatin1Char('\n'));
        if (!argument.isEmpty())
            bytes += argument.toUtf8() + '\n';
    }
    return bytes + '\n';
}

// The arguments of a whole message; nothing while it is still incomplete.
std::optional<QStringList> parseMessage(const QByteArray &bytes)
{
    if (bytes != "\n" && !bytes.endsWith("\n\n"))
        return std::nullopt;
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

AppInvocation::AppInvocation(const QString &storageDir, QObject *parent)
    : QObject(parent)
    , m_storageDir(storageDir)
{
}

AppInvocation::~AppInvocation() = default;

AppInvocation::Claim AppInvocation::claim(const QStringList &arguments)
{
    const QString folder = folderKey(m_storageDir);
    m_socketName = QStringLiteral("quiz-")
                   + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("quiz.lock")));
    // The lock stays the running app's however long it runs; it is free once its process is gone.
    m_lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (handToRunningInstance(arguments)) {
            qInfo().noquote() << "invocation: handed over to the app that runs on" << folder;
            return Claim::HandedOver;
        }
        if (m_lock->tryLock(kStepMs)) {
            listen();
            return Claim::Running;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            qWarning().noquote() << "invocation: cannot lock" << m_lock->fileName() << "- runs without hand-over of later starts";
            return Claim::Running;
        }
    }
    qWarning().noquote() << "invocation: an app runs on" << folder << "but does not answer; this start quits";
    return Claim::Unanswered;
}

void AppInvocation::startDelivering()
{
    m_delivering = true;
    for (const QStringList &arguments : std::exchange(m_held, {}))
        emit invoked(arguments);
}

bool AppInvocation::handToRunningInstance(const QStringList &arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(kStepMs))
        return false;
    socket.write(message(arguments));
    QByteArray answer;
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(kAnswerMs))
        answer += socket.readAll();
    return answer.startsWith(kAnswer);
}

void AppInvocation::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder of the lock listens, so a socket file that is there was left by a run that is gone.
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName)) {
        qWarning().noquote() << "invocation: cannot listen for later starts:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            receive(socket);
    });
}

void AppInvocation::receive(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        const std::optional<QStringList> arguments = parseMessage(socket->peek(socket->bytesAvailable()));
        if (!arguments)
            return;
        socket->readAll();
        socket->write(kAnswer);
        socket->disconnectFromServer();
        deliver(*arguments);
    });
}

void AppInvocation::deliver(const QStringList &arguments)
{
    if (m_delivering)
        emit invoked(arguments);
    else
        m_held.append(arguments);
}
