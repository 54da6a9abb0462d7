#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ModelConfig;
class QJSEngine;
class QQmlEngine;

// Colours and opacities of the property file for QML. The file writes colours as numbers (0xRRGGBB or
// decimal); the toolkit wants colours. Every reading asks the property loader anew.
class PropertyColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // config must outlive the colours.
    explicit PropertyColors(const ModelConfig &config, QObject *parent = nullptr);
    // For QML: colours of the shared property loader, owned by the engine.
    static PropertyColors *create(QQmlEngine *, QJSEngine *);

    // The colour of key read as a number; fallback (a colour name or "#RRGGBB") when the key is absent
    // or no number.
    Q_INVOKABLE QColor color(const QString &key, const QString &fallback = QStringLiteral("black")) const;
    // An opacity from 0 to 1; fallback when the key is absent or no number.
    Q_INVOKABLE double alpha(const QString &key, double fallback = 1) const;
    // Black or white, whichever reads better on the colour of key (the higher contrast ratio).
    Q_INVOKABLE QColor readableOn(const QString &backgroundKey) const;

private:
    const ModelConfig &m_config;
};
