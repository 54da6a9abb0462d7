/*
 * Maps density classes to start-up image names and on to embedded image URLs; choose() must run
 * before the lookups find anything.
 */
#include "DynamicSuperSplashScreen.h"

#include "data/ModelLocator.h"
#include "platform/DeviceInfo.h"

void DynamicSuperSplashScreen::choose()
{
    for (int dpi : {160, 240, 320}) {
        const bool tablet = m_model.detectDevice() == ModelLocator::TABLET;
        QString name = QStringLiteral("bg_dpi_%1").arg(dpi);
        if (tablet)
            name += QStringLiteral("Tablet");
        else if (dpi == 320 && m_device.screenResolution() == QSize(640, 960))
            name += QStringLiteral("_iphone4");
        m_entries.insert(dpi, name);
    }
}

QString DynamicSuperSplashScreen::imageFor(int dpiClass) const
{
    return m_entries.value(dpiClass);
}

QUrl DynamicSuperSplashScreen::imageUrlFor(int dpiClass) const
{
    // Class 480 is looked up as 320; a class below that without an entry, such as 120, falls back
    // to 160.
    const int entry = dpiClass > 320 ? 320 : dpiClass;
    const QString name = imageFor(m_entries.contains(entry) ? entry : 160);
    return name.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/splash/%1.png").arg(name));
}
