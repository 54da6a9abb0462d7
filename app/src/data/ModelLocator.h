#pragma once

#include "DeviceClass.h"

#include <QObject>
#include <QSize>
#include <QString>

class PropertyFileLoader;

// The one shared state object of the app: the course of a game, scoring and clocks, the device class,
// and flags that other parts of the app park here. Screens bind to its observable properties.
class ModelLocator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString device READ device NOTIFY deviceChanged)
    Q_PROPERTY(int runtimeDPI READ runtimeDPI WRITE setRuntimeDPI NOTIFY dpiChanged)
    Q_PROPERTY(int applicationDPI READ applicationDPI WRITE setApplicationDPI NOTIFY dpiChanged)
    Q_PROPERTY(double dpiFactor READ dpiFactor NOTIFY dpiChanged)
    Q_PROPERTY(QString codeToInvoke READ codeToInvoke WRITE setCodeToInvoke NOTIFY codeToInvokeChanged)
public:
    static inline const QString TABLET = DeviceClass::TABLET;
    static inline const QString PHONE = DeviceClass::PHONE;
    static inline const QString UNKNOWN = DeviceClass::UNKNOWN;

    // The shared model, created on the first call together with the shared property loader.
    static ModelLocator *getInstance();
    // Drops the shared model, so that the next getInstance() starts over. For tests.
    static void resetInstance();

    // --- device class ---
    // The Apple device model of this device, or "unknown".
    static QString getDevice();
    // "iPad", "iPhone" or "unknown".
    static QString isiPadOriPhone();
    // "phone" or "tablet". Decides the class on the first call, again the first time the application's
    // stage exists, and whenever the measured size changes; a tablet also switches the property loader
    // to its tablet images.
    Q_INVOKABLE QString detectDevice();
    QString device() const { return m_device; }
    int runtimeDPI() const { return m_runtimeDPI; }
    void setRuntimeDPI(int dpi);
    int applicationDPI() const { return m_applicationDPI; }
    void setApplicationDPI(int dpi);
    // The device's density class divided by the design density 160.
    double dpiFactor() const { return m_runtimeDPI > 0 ? m_runtimeDPI / 160.0 : 1.0; }

    // --- invitation links ---
    // A group invitation code waiting to be delivered; empty when none.
    QString codeToInvoke() const { return m_codeToInvoke; }
    void setCodeToInvoke(const QString &code);

signals:
    void deviceChanged();
    void dpiChanged();
    void codeToInvokeChanged();

private:
    explicit ModelLocator(PropertyFileLoader *loader);

    PropertyFileLoader *m_loader;
    QString m_device;
    int m_runtimeDPI = 0;
    int m_applicationDPI = 0;
    QSize m_measured;
    bool m_stageMeasured = false;
    QString m_codeToInvoke;
};
