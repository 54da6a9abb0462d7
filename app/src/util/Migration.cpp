#include "Migration.h"

#include "platform/SqlConnection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

quint64 firstNumber(const QString &name)
{
    qsizetype start = 0;
    while (start < name.size() && !name[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < name.size() && name[end].isDigit())
        ++end;
    if (start == end)
        return 0;
    bool ok = false;
    const quint64 value = QStringView(name).mid(start, end - start).toULongLong(&ok);
    return ok ? value : std::numeric_limits<quint64>::max();
}

QStringView firstNonLetterRun(const QString &name)
{
    qsizetype start = 0;
    while (start < name.size() && name[start].isLetter())
        ++start;
    qsizetype end = start;
    while (end < name.size() && !name[end].isLetter())
        ++end;
    return QStringView(name).mid(start, end - start);
}

} // namespace

Migration::Migration(SqlConnection &connection, const QString &scriptFolder, std::function<void()> complete)
    : m_connection(connection)
    , m_folder(scriptFolder)
    , m_complete(std::move(complete))
{
}

QStringList Migration::sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const quint64 numberA = firstNumber(a);
        const quint64 numberB = firstNumber(b);
        if (numberA != numberB)
            return numberA < numberB;
        return firstNonLetterRun(a).compare(firstNonLetterRun(b)) < 0;
    });
    return names;
}

void Migration::loadSqlScripts()
{
    m_pending = sorted(QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name));
    // One transaction around the whole run, committed once at the end: a run cut short leaves the file as
    // it was before. Each script with its record is a unit inside it.
    m_connection.execute(QStringLiteral("BEGIN"), {}, [this](const SqlConnection::Result &) { runNext(); });
}

void Migration::runNext()
{
    while (!m_pending.isEmpty()) {
        const QString name = m_pending.takeFirst();
        if (!name.contains(QLatin1String(".sql")))
            continue;
        if (name.contains(QLatin1String("migration_initial.sql"))) {
            execute(name);
            return;
        }
        m_connection.execute(QStringLiteral("select id from migration where script=:script"), {{QStringLiteral("script"), name}},
                             [this, name](const SqlConnection::Result &lookup) {
                                 if (lookup.ok && lookup.rows.isEmpty())
                                     execute(name);
                                 else
                                     runNext();
                             });
        return;
    }
    // Fails (and is logged) when SQLite has already rolled the transaction back itself after a full disk
    // or an I/O error; the units after that were then committed one by one.
    m_connection.execute(QStringLiteral("COMMIT"), {}, [this](const SqlConnection::Result &) {
        if (auto complete = std::exchange(m_complete, nullptr))
            complete();
    });
}

void Migration::execute(const QString &name)
{
    QFile file(QDir(m_folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "migration: cannot read" << file.fileName() << "-" << file.errorString();
        runNext();
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString statement = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        qWarning().noquote() << "migration:" << name << "is not valid UTF-8; skipped";
        runNext();
        return;
    }
    const bool initial = name.contains(QLatin1String("migration_initial.sql"));
    // The script and its record take effect together or not at all.
    m_connection.transaction({{statement, {}},
                              {QStringLiteral("insert into migration (script) VALUES (:filename);"), {{QStringLiteral("filename"), name}}}},
                             [this](const SqlConnection::Result &) { runNext(); },
                             initial ? SqlConnection::OnFailure::Quiet : SqlConnection::OnFailure::Log);
}
