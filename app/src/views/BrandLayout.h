#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ModelConfig;
class QJSEngine;
class QQmlEngine;

// Where the home and end-of-game screens put the quiz's brand: a built-in vector background or the
// bitmap one, and a built-in vector logo (sized and placed from the background's height and the logo
// properties) or the bitmap logo.
class BrandLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // config must outlive the layout.
    explicit BrandLayout(const ModelConfig &config, QObject *parent = nullptr);
    // For QML: a layout over the shared property loader, owned by the engine.
    static BrandLayout *create(QQmlEngine *, QJSEngine *);

    // The QML file of the built-in graphic a property names ("HintergrundArvel", also qualified by its
    // package as "graphics.HintergrundArvel"); empty when the property is empty or names no graphic.
    Q_INVOKABLE QUrl graphicSource(const QString &propertyKey) const;
    // The built-in graphic a property value names ("HintergrundArvel"), or empty for an empty value or
    // one that names no graphic.
    static QString graphicName(const QString &value);
    // The vector logo's place on a screen of that width whose background area has that height.
    Q_INVOKABLE QRectF vectorLogoRect(double screenWidth, double backgroundHeight) const;

private:
    double numberOr(const QString &key, double fallback) const;

    const ModelConfig &m_config;
};
