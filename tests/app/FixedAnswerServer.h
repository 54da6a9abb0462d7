#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 (ephemeral port) that gives every request the next of its fixed
// answers (the last one again when they run out) and records each request it has read whole.
class FixedAnswerServer : public QObject
{
    Q_OBJECT
public:
    struct Answer {
        QByteArray body;
        int status = 200;
        bool silent = false;         // accepts the request and never answers
        bool announceLength = true;  // without Content-Length the end of the connection ends the body
    };
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray body;
    };

    explicit FixedAnswerServer(QList<Answer> answers = {{}});
    QString base() const;
    void setAnswers(QList<Answer> answers) { m_answers = std::move(answers); }
    const QList<Request> &requests() const { return m_requests; }
    // Connections that have ended, from either side: after that nothing more of them can reach a client.
    int closedConnections() const { return m_closedConnections; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Answer> m_answers;
    QList<Request> m_requests;
    int m_closedConnections = 0;
};
