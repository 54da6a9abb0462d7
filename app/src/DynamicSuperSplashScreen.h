#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

// Chooses the start-up image: one entry per density class 160, 240 and 320, filled for the device class
// that the game model decides (asking it creates the model on the very first start).
class DeviceInfo;
class ModelLocator;

class DynamicSuperSplashScreen
{
public:
    // model and device must outlive the chooser.
    DynamicSuperSplashScreen(ModelLocator &model, const DeviceInfo &device)
        : m_model(model)
        , m_device(device)
    {
    }

    // Fills the three entries. A phone whose screen is exactly 640 × 960 pixels gets the iPhone 4 image
    // for 320.
    void choose();

    // Image name of an entry ("bg_dpi_240Tablet"); empty before choose().
    QString imageFor(int dpiClass) const;
    // The embedded image for the device's density class; classes above 320 get the 320 entry.
    QUrl imageUrlFor(int dpiClass) const;

private:
    ModelLocator &m_model;
    const DeviceInfo &m_device;
    QMap<int, QString> m_entries;
};
