/*
 * Collects the four device fields by one of two ways: read from the device information on Android,
 * or worked out from the device class and the OS description elsewhere. fill() makes the choice
 * and hands the finished map to done.
 */
#include "TrackingDevice.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"

namespace {
const QString kManufacturer = QStringLiteral("manufacturer");
const QString kOs = QStringLiteral("os");
const QString kModel = QStringLiteral("model");
const QString kOsVersion = QStringLiteral("osVersion");

// What the device information reports; a fact it lacks stays empty.
QVariantMap androidFields(const DeviceInfo &device)
{
    return {{kManufacturer, device.manufacturer()},
            {kOs, device.osName()},
            {kModel, device.model()},
            {kOsVersion, QStringLiteral("Android OS ") + device.osVersion()}};
}
} // namespace

// With tablet and "iPad OS 9.1 iPad4,2", removing "iPad OS" leaves " 9.1 iPad4,2"; the text before
// "iPad", trimmed, is "9.1". The OS name has to go first, because it contains the model word and
// would be found in its place.
QVariantMap TrackingDevice::appleFields(bool tablet, const QString &osDescription)
{
    const QString model = tablet ? QStringLiteral("iPad") : QStringLiteral("iPhone");
    const QString os = model + QStringLiteral(" OS");
    QString rest = osDescription;
    const qsizetype osAt = rest.indexOf(os);
    if (osAt >= 0)
        rest.remove(osAt, os.size());
    const qsizetype modelAt = rest.indexOf(model);
    const QString version = modelAt >= 0 ? rest.left(modelAt).trimmed() : QString();
    return {{kManufacturer, QStringLiteral("Apple")}, {kOs, os}, {kModel, model}, {kOsVersion, version}};
}

void TrackingDevice::fill(Platform &platform, ModelLocator &model, QObject *context, std::function<void(const QVariantMap &fields)> done)
{
    if (platform.device().platform().compare(QLatin1String("android"), Qt::CaseInsensitive) == 0) {
        // The device is read on that frame, not now.
        platform.clock().nextFrame(context, [done, &device = platform.device()] { done(androidFields(device)); });
        return;
    }
    const bool tablet = model.detectDevice() == ModelLocator::TABLET;
    done(appleFields(tablet, platform.device().osDescription()));
}
