#include "AboutView.h"

#include "util/PropertyFileLoader.h"

#include <QDateTime>

#include <cmath>

AboutView::AboutView(const ViewContext &context, QObject *parent)
    : TextPageView(context, QStringLiteral("aboutText"), parent)
{
}

QString AboutView::questionsDateString() const
{
    const double timestamp = loader()->getNumericValue(QStringLiteral("timestamp"));
    // NaN (absent, no number) and values beyond any calendar date show no date.
    if (!(std::abs(timestamp) <= 8.64e15))
        return QString();
    return QDateTime::fromMSecsSinceEpoch(qint64(timestamp)).toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}
