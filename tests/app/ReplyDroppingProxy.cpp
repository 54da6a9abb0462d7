/*
 * Couples each accepted client socket with a socket of its own to the real server and copies bytes
 * between them. Requests are passed on whether or not the proxy is dropping; the flag is looked at
 * when answer bytes arrive, so switching it also affects connections already open.
 */
#include "ReplyDroppingProxy.h"

#include <QTcpSocket>

ReplyDroppingProxy::ReplyDroppingProxy(quint16 serverPort)
    : m_serverPort(serverPort)
{
    m_listener.listen(QHostAddress::LocalHost, 0);
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_listener.nextPendingConnection())
            relay(client);
    });
}

QString ReplyDroppingProxy::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort());
}

void ReplyDroppingProxy::relay(QTcpSocket *client)
{
    // As a child of the client socket, the server socket is deleted together with it.
    auto *server = new QTcpSocket(client);
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    // Bytes of the client are written as they come: the socket holds them until it is connected.
    connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
    connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
        const QByteArray answer = server->readAll();
        if (m_dropping) {
            ++m_dropped;
            // abort() closes at once and discards what is still buffered, unlike
            // disconnectFromHost(), which first sends pending bytes.
            server->abort();
            client->abort();
            return;
        }
        client->write(answer);
    });
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::disconnected, client, [client, server] {
        server->disconnectFromHost();
        client->deleteLater();
    });
    // Bytes that came in before the handlers were connected raise no further signal, so they are
    // fetched by hand.
    if (client->bytesAvailable() > 0)
        server->write(client->readAll());
}
