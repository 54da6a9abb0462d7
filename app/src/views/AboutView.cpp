#include "AboutView.h"

#include "util/PropertyFileLoader.h"

#include <QDateTime>

#include <cmath>

AboutView::AboutView(QObject *parent)
    : TextPageView(QStringLiteral("aboutText"), parent)
{
}

QString AboutView::questionsDateString() const
{
    const double timestamp = PropertyFileLoader::getInstance()->getNumericValue(QStringLiteral("timestamp"));
    // NaN (absent, no number) and values beyond any calendar date show no date.
    if (!(std::abs(timestamp) <= 8.64e15))
        return QString();
    return QDateTime::fromMSecsSinceEpoch(qint64(timestamp)).toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}
