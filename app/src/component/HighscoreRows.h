#pragma once

#include "data/HighscoreEntry.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The lines of one ranking as the list component shows them, one per row in the order received: place,
// name, date, points, whether the row is the player's own, and the line a screen reader reads
// ("3. Anna, 12.400 Punkte").
//
// Rows of the service show their index and their playdate as received. Local rows (online ranking off)
// count their place from 1 and show their date, a local "yyyy-MM-dd HH:mm:ss", as "dd.MM.yyyy"; a date
// that cannot be read is shown as it is.
class HighscoreRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows belong to their list component")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { PlaceRole = Qt::UserRole + 1, NameRole, DateRole, PointsRole, SelfRole, SpokenRole };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every line. local: the rows come from the local table.
    void setRows(const QList<HighscoreEntry> &rows, bool local);
    void clear() { setRows({}, false); }

    int count() const { return int(m_lines.size()); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The date of a local row as shown.
    static QString localDate(const QString &playdate);
    // Points with the German thousands separator: 12400 is "12.400".
    static QString points(int points);

signals:
    void countChanged();

private:
    struct Line {
        int place;
        QString name;
        QString date;
        int points;
        bool self;
    };
    QList<Line> m_lines;
};
