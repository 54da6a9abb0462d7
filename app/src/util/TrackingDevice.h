#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class QObject;

// The device fields of a usage record: manufacturer, os, model and osVersion.
class ModelLocator;
class Platform;

namespace TrackingDevice {

// On Android the platform's device information (maker, model, OS name and version of DeviceInfo)
// answers on a later frame; elsewhere done runs at once with the Apple fields of model's device class.
// done is dropped when context is gone first.
void fill(Platform &platform, ModelLocator &model, QObject *context, std::function<void(const QVariantMap &fields)> done);

// The Apple fields: "Apple", "iPad"/"iPhone", "iPad OS"/"iPhone OS", and the version that stands in
// osDescription between the OS name and the next model word (empty when the model word is missing).
QVariantMap appleFields(bool tablet, const QString &osDescription);

} // namespace TrackingDevice
