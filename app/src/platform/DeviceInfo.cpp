/*
 * Fills device facts from Qt, on Android partly from the Build class, and sorts a pixel density
 * into an asset class. emulate() overwrites only resolution and density, so it has to run after
 * readFromSystem(), which would replace them wherever a screen exists. Without a GUI application
 * or a screen the earlier values stay.
 */
#include "DeviceInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

#ifdef Q_OS_ANDROID
#include <QJniObject>
#endif

namespace {
#ifdef Q_OS_ANDROID
QString buildField(const char *name)
{
    return QJniObject::getStaticObjectField<jstring>("android/os/Build", name).toString();
}
#endif
} // namespace

int DeviceInfo::dpiClassFor(double dpi)
{
    // Upper bounds are exclusive: 199 gives 160, 200 gives 240, and 360 or more gives 400.
    if (dpi < 200)
        return 160;
    if (dpi < 280)
        return 240;
    if (dpi < 360)
        return 320;
    return 400;
}

void DeviceInfo::readFromSystem()
{
    m_osDescription = QSysInfo::prettyProductName();
    m_platform = QSysInfo::productType();
    // Keeps the part before the underscore: de_AT becomes de.
    m_language = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    m_appVersion = QCoreApplication::applicationVersion();
    m_osVersion = QSysInfo::productVersion();
#ifdef Q_OS_ANDROID
    m_manufacturer = buildField("MANUFACTURER");
    m_model = buildField("MODEL");
    m_osName = QStringLiteral("Android");
#else
    m_osName = QSysInfo::productType();
#endif
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QScreen *screen = app->primaryScreen()) {
            // size() is in device-independent pixels: 360x640 at a ratio of 3 gives 1080x1920.
            m_screenResolution = screen->size() * screen->devicePixelRatio();
            m_screenDpi = screen->physicalDotsPerInch();
        }
    }
}

bool DeviceInfo::emulate(const QString &kind)
{
    if (kind == QLatin1String("phone")) {
        // A 4-inch phone of density class 160.
        m_screenResolution = QSize(360, 640);
        m_screenDpi = 160;
        return true;
    }
    if (kind == QLatin1String("tablet")) {
        // A 7.8-inch tablet of density class 160.
        m_screenResolution = QSize(768, 1024);
        m_screenDpi = 132;
        return true;
    }
    return false;
}
