#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the home and end-of-game screens put the quiz's brand: a built-in vector background or the
// bitmap one, and a built-in vector logo (sized and placed from the background's height and the logo
// properties) or the bitmap logo.
class BrandLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The QML file of the built-in graphic a property names ("HintergrundArvel", also qualified by its
    // package as "graphics.HintergrundArvel"); empty when the property is empty or names no graphic.
    Q_INVOKABLE static QUrl graphicSource(const QString &propertyKey);
    // The vector logo's place on a screen of that width whose background area has that height.
    Q_INVOKABLE static QRectF vectorLogoRect(double screenWidth, double backgroundHeight);
};
