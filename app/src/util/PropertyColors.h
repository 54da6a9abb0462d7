#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Colours and opacities of the property file for QML. The file writes colours as numbers (0xRRGGBB or
// decimal); the toolkit wants colours. Every reading asks the shared property loader anew.
class PropertyColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The colour of key read as a number; fallback (a colour name or "#RRGGBB") when the key is absent
    // or no number.
    Q_INVOKABLE static QColor color(const QString &key, const QString &fallback = QStringLiteral("black"));
    // An opacity from 0 to 1; fallback when the key is absent or no number.
    Q_INVOKABLE static double alpha(const QString &key, double fallback = 1);
};
