/*
 * Plays an HTTP server from a script: requests are collected per connection, recorded once whole,
 * and answered from the list of answers. serve() wires up one socket, and its handlers share a
 * buffer that lives as long as the socket. After an answer the connection is closed, so a client
 * needs a new connection for its next request.
 */
#include "FixedAnswerServer.h"

#include <QTcpSocket>

FixedAnswerServer::FixedAnswerServer(QList<Answer> answers)
    : m_answers(std::move(answers))
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString FixedAnswerServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FixedAnswerServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_closedConnections; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer keeps a partly read request between two readyRead signals and is freed with the
    // socket.
    auto *buffer = new QByteArray;
    connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer->left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            // 15 is the length of "content-length:"; trimmed() removes the '\r' that splitting at
            // '\n' leaves. Without this header the body counts as empty.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 stands for the blank line "\r\n\r\n" between head and body.
        if (buffer->size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        m_requests.append({requestLine.value(0), requestLine.value(1), buffer->mid(headerEnd + 4, length)});
        buffer->clear();
        // With answers A and B, three requests get A, B and B: the last one is not taken out. An
        // empty list gives status 200 with an empty body.
        const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
        if (answer.silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Fixed\r\nConnection: close\r\n";
        if (answer.announceLength)
            response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write(response + "\r\n" + answer.body);
        // The connection is closed once the write buffer has drained, so the whole answer goes out
        // first.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
    });
}
