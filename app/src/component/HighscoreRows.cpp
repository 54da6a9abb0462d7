/*
 * Turns a received ranking into display lines once, when it is set, and answers the view's role
 * queries from those copies. Place, date and self mark are settled while the lines are built, so
 * only points and the spoken line are formatted on request.
 */
#include "HighscoreRows.h"

#include "data/GermanNumber.h"

#include <QDateTime>

void HighscoreRows::setRows(const QList<HighscoreEntry> &rows, bool local)
{
    const int before = count();
    beginResetModel();
    m_lines.clear();
    m_lines.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const HighscoreEntry &row = rows[i];
        // A local row drops the self mark even if its entry has it set.
        m_lines.append(Line{local ? i + 1 : row.index, row.name, local ? localDate(row.playdate) : row.playdate, row.points,
                            !local && row.self});
    }
    endResetModel();
    // A new ranking of the same length resets the model without this signal.
    if (count() != before)
        emit countChanged();
}

int HighscoreRows::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant HighscoreRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Line &line = m_lines[index.row()];
    switch (role) {
    case PlaceRole: return line.place;
    case NameRole: return line.name;
    case DateRole: return line.date;
    case PointsRole: return points(line.points);
    case SelfRole: return line.self;
    // Name and points go in with one arg call, so a name containing "%3" is not filled with the
    // points.
    case SpokenRole: return QStringLiteral("%1. %2, %3 Punkte").arg(line.place).arg(line.name, points(line.points));
    default: return {};
    }
}

QHash<int, QByteArray> HighscoreRows::roleNames() const
{
    return {{PlaceRole, "place"}, {NameRole, "name"},  {DateRole, "date"},
            {PointsRole, "points"}, {SelfRole, "self"}, {SpokenRole, "spoken"}};
}

QString HighscoreRows::localDate(const QString &playdate)
{
    QDateTime when = QDateTime::fromString(playdate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A "T" between date and time fails the first format and is read here.
    if (!when.isValid())
        when = QDateTime::fromString(playdate, Qt::ISODate);
    return when.isValid() ? when.toString(QStringLiteral("dd.MM.yyyy")) : playdate;
}

QString HighscoreRows::points(int points)
{
    return GermanNumber::format(points);
}
