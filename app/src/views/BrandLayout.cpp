#include "BrandLayout.h"

#include "data/ModelLocator.h"
#include "util/PropertyFileLoader.h"

#include <cmath>

namespace {
const QStringList kGraphics = {QStringLiteral("HintergrundArvel"), QStringLiteral("HintergrundSundra"),
                               QStringLiteral("ArvelLogo"), QStringLiteral("SundraLogo")};

double numberOr(const QString &key, double fallback)
{
    const double value = PropertyFileLoader::getInstance()->getNumericValue(key);
    return std::isnan(value) ? fallback : value;
}
} // namespace

QUrl BrandLayout::graphicSource(const QString &propertyKey)
{
    const QString name = PropertyFileLoader::getInstance()->getValue(propertyKey).trimmed().section(QLatin1Char('.'), -1);
    if (!kGraphics.contains(name))
        return QUrl();
    return QUrl(QStringLiteral("qrc:/Quiz/qml/graphics/%1.qml").arg(name));
}

QRectF BrandLayout::vectorLogoRect(double screenWidth, double backgroundHeight)
{
    const double width = ModelLocator::LOGO_WIDTH_TREASURE * backgroundHeight;
    const double height = ModelLocator::LOGO_HEIGHT_TREASURE * backgroundHeight;
    const double top = std::trunc(std::trunc(ModelLocator::LOGO_Y_TREASURE * backgroundHeight) + numberOr(QStringLiteral("logoPosY"), 0));
    const double offset = numberOr(QStringLiteral("logoAlignOffset"), 0);
    const QString align = PropertyFileLoader::getInstance()->getValue(QStringLiteral("logoAlign"));
    double left = (screenWidth - width) / 2;
    if (align == QLatin1String("right"))
        left = screenWidth - width + offset;
    else if (align == QLatin1String("center"))
        left = screenWidth / 2 - width + offset * ModelLocator::LOGO_WIDTH_TREASURE;
    return QRectF(left, top, width, height);
}
