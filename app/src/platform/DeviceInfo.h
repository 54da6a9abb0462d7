#pragma once

#include <QSize>
#include <QString>

// Facts about the device the app runs on. On a phone they come from the operating system; on the
// desktop from the screen, unless the command line emulates a device (--device, --screen, --dpi).
class DeviceInfo
{
public:
    QString osDescription() const { return m_osDescription; }
    // Screen resolution in physical pixels, portrait or landscape as the device reports it.
    QSize screenResolution() const { return m_screenResolution; }
    // The screen's real density in dots per inch.
    double screenDpi() const { return m_screenDpi; }
    // The density class the app's assets are made for: 160, 240, 320 or 400.
    int dpiClass() const { return dpiClassFor(m_screenDpi); }
    QString language() const { return m_language; }
    QString appVersion() const { return m_appVersion; }
    QString platform() const { return m_platform; }
    // The maker and model name of the device, the name and version of its operating system, as the
    // system reports them; empty where it reports nothing (the desktop knows no maker or model).
    QString manufacturer() const { return m_manufacturer; }
    QString model() const { return m_model; }
    QString osName() const { return m_osName; }
    QString osVersion() const { return m_osVersion; }

    // The size of the application's stage (its window) once it exists; invalid before.
    QSize stageSize() const { return m_stageSize; }
    bool hasStage() const { return m_stageSize.isValid(); }

    void setOsDescription(const QString &description) { m_osDescription = description; }
    void setScreenResolution(QSize size) { m_screenResolution = size; }
    void setScreenDpi(double dpi) { m_screenDpi = dpi; }
    void setAppVersion(const QString &version) { m_appVersion = version; }
    void setPlatform(const QString &platform) { m_platform = platform; }
    void setManufacturer(const QString &manufacturer) { m_manufacturer = manufacturer; }
    void setModel(const QString &model) { m_model = model; }
    void setOsName(const QString &name) { m_osName = name; }
    void setOsVersion(const QString &version) { m_osVersion = version; }
    void setStageSize(QSize size) { m_stageSize = size; }

    static int dpiClassFor(double dpi);

    // Fills the facts from this machine: the system description and the primary screen if there is one.
    void readFromSystem();
    // Emulates a phone or tablet of typical size. Returns false for an unknown kind, leaving the facts.
    bool emulate(const QString &kind);

private:
    QString m_osDescription;
    QSize m_screenResolution{360, 640};
    double m_screenDpi = 160;
    QString m_language = QStringLiteral("de");
    QString m_appVersion;
    QString m_platform;
    QString m_manufacturer;
    QString m_model;
    QString m_osName;
    QString m_osVersion;
    QSize m_stageSize;
};
