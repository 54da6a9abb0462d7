/*
 * Runs the server binary as a child process, reads the port it chose from its standard error, and
 * sends its standard output to a log that is later counted by route. The constructor blocks until
 * the port is known, the program ends or 20 seconds pass, so the address is settled once the
 * object exists. Admin commands run as separate short-lived processes on the same database file.
 */
#include "BackendProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

BackendProcess::BackendProcess(const QString &dir, const QStringList &settings, quint16 port)
    : m_database(QStringLiteral("sqlite:%1/server.db").arg(dir))
    , m_accessLog(QStringLiteral("%1/access.log").arg(dir))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the first equals sign splits a setting: "A=b=c" sets A to "b=c".
    for (const QString &setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(m_accessLog); // one line per request
    m_process.setReadChannel(QProcess::StandardError);
    m_process.start(QStringLiteral(QUIZ_SERVER_BIN),
                    {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--db"), m_database,
                     QStringLiteral("--threads"), QStringLiteral("2")});
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    // Gathered over all reads, so that words split between two of them still match.
    QByteArray said;
    const QDeadlineTimer deadline(20000);
    // The wait also fails when the program exits or never started, which ends the loop early with
    // the port still 0.
    while (m_port == 0 && !deadline.hasExpired() && m_process.waitForReadyRead(int(deadline.remainingTime()))) {
        said += m_process.readAllStandardError();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch())
            m_port = quint16(match.captured(1).toUInt());
    }
    // Later complaints of the program are drained so that its pipe never fills.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] { m_process.readAllStandardError(); });
}

BackendProcess::~BackendProcess()
{
    stop();
}

void BackendProcess::stop()
{
    // Lets the destructor follow an explicit stop() without effect.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asked to end first, so that it can still write out its log; killed only after 10 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    // Collects the process after a kill; returns at once when it has already ended.
    m_process.waitForFinished();
}

QMap<QString, int> BackendProcess::requestCounts() const
{
    QMap<QString, int> counts;
    QFile log(m_accessLog);
    if (!log.open(QIODevice::ReadOnly))
        return counts;
    // time, address, method, "route", status, bytes, milliseconds
    for (const QByteArray &line : log.readAll().split('\n')) {
        // A line with one quoted route gives three pieces, the route being the second; the empty
        // piece after the last newline gives one and is skipped.
        const QList<QByteArray> quoted = line.split('"');
        if (quoted.size() >= 3)
            ++counts[QString::fromUtf8(quoted.at(1))];
    }
    return counts;
}

QByteArray BackendProcess::admin(const QStringList &arguments) const
{
    QProcess command;
    command.start(QStringLiteral(QUIZ_SERVER_BIN), QStringList{QStringLiteral("admin"), QStringLiteral("--db"), m_database} + arguments);
    command.closeWriteChannel();
    // After a timeout or a failed start the caller gets whatever output there is, perhaps none.
    command.waitForFinished(20000);
    return command.readAllStandardOutput();
}

QByteArray BackendProcess::properties(const QString &base, const QByteArray &extra)
{
    // Each path below brings its own slash, so base must not end in one.
    const QByteArray b = base.toUtf8();
    return "quizId=allgemeinwissen\nrankingEnabled=true\nnumberOfQuestions=15\n"
           "uidurl=" + b + "/uid?quizId\n"
           "highscoreurl=" + b + "/highscore\nownHighscoreurl=" + b + "/ownhighscore\n"
           "bestGamesUrl=" + b + "/bestgames\nbestGames7DUrl=" + b + "/bestgames7d\nbestGames24HUrl=" + b + "/bestgames24h\n"
           "highscoreGroupUrl=" + b + "/group/create\nhighscoreGroupAllUrl=" + b + "/group/all\n"
           "highscoreGroupJoinUrl=" + b + "/group/join\nhighscoreGroupOptOutUrl=" + b + "/group/optout\n" + extra;
}
