/*
 * Turns brand properties into the address of a built-in graphic and the rectangle of the vector
 * logo. graphicSource passes the property's value through graphicName, which lets through just the
 * names in kGraphics, so no other file can be addressed. vectorLogoRect scales the fractions from
 * ModelLocator by the background's height and applies the logo properties. Values are read from
 * the configuration at each call.
 */
#include "BrandLayout.h"

#include "data/ModelLocator.h"
#include "util/PropertyFileLoader.h"

#include <cmath>

namespace {
// Each name is also a file name under qml/graphics; a new graphic needs both.
const QStringList kGraphics = {QStringLiteral("HintergrundArvel"), QStringLiteral("HintergrundSundra"),
                               QStringLiteral("ArvelLogo"), QStringLiteral("SundraLogo")};

} // namespace

BrandLayout::BrandLayout(const ModelConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
}

BrandLayout *BrandLayout::create(QQmlEngine *, QJSEngine *)
{
    return new BrandLayout(*PropertyFileLoader::getInstance());
}

double BrandLayout::numberOr(const QString &key, double fallback) const
{
    const double value = m_config.getNumericValue(key);
    return std::isnan(value) ? fallback : value;
}

QString BrandLayout::graphicName(const QString &value)
{
    // Keeps what follows the last dot: " graphics.ArvelLogo " becomes "ArvelLogo", and a name
    // without a dot stays whole.
    const QString name = value.trimmed().section(QLatin1Char('.'), -1);
    return kGraphics.contains(name) ? name : QString();
}

QUrl BrandLayout::graphicSource(const QString &propertyKey) const
{
    const QString name = graphicName(m_config.getValue(propertyKey));
    if (name.isEmpty())
        return QUrl();
    return QUrl(QStringLiteral("qrc:/Quiz/qml/graphics/%1.qml").arg(name));
}

QRectF BrandLayout::vectorLogoRect(double screenWidth, double backgroundHeight) const
{
    const double width = ModelLocator::LOGO_WIDTH_TREASURE * backgroundHeight;
    const double height = ModelLocator::LOGO_HEIGHT_TREASURE * backgroundHeight;
    // Cut twice: 100.7 with a logoPosY of -20.5 gives 100, then 79.5, then 79, where a single cut
    // would give 80.
    const double top = std::trunc(std::trunc(ModelLocator::LOGO_Y_TREASURE * backgroundHeight) + numberOr(QStringLiteral("logoPosY"), 0));
    const double offset = numberOr(QStringLiteral("logoAlignOffset"), 0);
    const QString align = m_config.getValue(QStringLiteral("logoAlign"));
    // Stands when logoAlign is empty, and then ignores the offset: screen 400 and logo 100 give
    // 150. With "right" and an offset of -10 the result is 290.
    double left = (screenWidth - width) / 2;
    if (align == QLatin1String("right"))
        left = screenWidth - width + offset;
    else if (align == QLatin1String("center"))
        left = screenWidth / 2 - width + offset * ModelLocator::LOGO_WIDTH_TREASURE;
    return QRectF(left, top, width, height);
}
