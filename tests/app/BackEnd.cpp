/*
 * Starts the server binary as a child process and learns its port from what it logs. The
 * constructor blocks until the port is known or the output dries up, and base and publish build on
 * the port and the database file set there.
 */
#include "BackEnd.h"

#include <QRegularExpression>


namespace {
// Shared by the server and the admin command, so that both open the same file.
QString database(const QTemporaryDir &dir)
{
    return QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("server.db"));
}
} // namespace

BackEnd::BackEnd()
{
    m_process.setProgram(QStringLiteral(QUIZ_SERVER_BIN));
    // Port 0 lets the system pick a free one, so parallel tests do not collide.
    m_process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db"), database(m_dir),
                            QStringLiteral("--threads"), QStringLiteral("2")});
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setReadChannel(QProcess::StandardError);
    m_process.start();
    if (!m_process.waitForStarted())
        return;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    // Output may arrive in pieces, so it is gathered and searched as a whole.
    QByteArray said;
    // Gives up after ten seconds without new output or when the process ends; m_port then stays 0
    // and isRunning is false.
    while (m_port == 0 && m_process.waitForReadyRead(10000)) {
        said += m_process.readAllStandardError();
        const auto match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch())
            m_port = match.captured(1).toInt();
    }
}

BackEnd::~BackEnd()
{
    // Asks politely first and kills after five seconds. The last wait makes sure the process has
    // gone before m_dir removes the database folder.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
}

QString BackEnd::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool BackEnd::publish(const QString &zipPath) const
{
    QProcess admin;
    admin.start(QStringLiteral(QUIZ_SERVER_BIN), {QStringLiteral("admin"), QStringLiteral("--db"), database(m_dir), QStringLiteral("package"),
                                                  QStringLiteral("publish"), QStringLiteral("allgemeinwissen"), zipPath});
    // A run longer than two minutes, a crash and a nonzero exit code all count as refused.
    return admin.waitForFinished(120000) && admin.exitStatus() == QProcess::NormalExit && admin.exitCode() == 0;
}

QList<QPair<QString, QByteArray>> packageEntries(const QByteArray &properties, const QList<QPair<QString, QByteArray>> &extra)
{
    QList<QPair<QString, QByteArray>> entries{{QStringLiteral("assets/properties.props"), properties}};
    entries << extra;
    return entries;
}
