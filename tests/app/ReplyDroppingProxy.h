#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>

// A relay on 127.0.0.1 (ephemeral port) in front of a server on another local port. It passes every
// byte both ways; while dropping, a connection whose answer begins to arrive from the server is cut
// before a byte of it reaches the client: the server has done the work, the client never hears of it.
class ReplyDroppingProxy : public QObject
{
    Q_OBJECT
public:
    explicit ReplyDroppingProxy(quint16 serverPort);
    QString base() const;
    void setDropping(bool dropping) { m_dropping = dropping; }
    // Answers cut so far.
    int dropped() const { return m_dropped; }

private:
    void relay(QTcpSocket *client);

    QTcpServer m_listener;
    quint16 m_serverPort;
    bool m_dropping = false;
    int m_dropped = 0;
};
