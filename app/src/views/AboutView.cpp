#include "AboutView.h"

#include "util/PropertyFileLoader.h"

#include <QDateTime>

AboutView::AboutView(QObject *parent)
    : TextPageView(QStringLiteral("aboutText"), parent)
{
}

QString AboutView::questionsDateString() const
{
    bool ok = false;
    const qint64 timestamp = PropertyFileLoader::getInstance()->getValue(QStringLiteral("timestamp")).toLongLong(&ok);
    if (!ok)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(timestamp).toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}
