#pragma once

#include <QQuickImageProvider>

#include <functional>

class ImageSlot;

// Serves "image://slots/<name>?<revision>" to QML Image items from the property loader's slots.
// An unknown or empty slot gives a transparent 1×1 image.
class ImageSlotProvider : public QQuickImageProvider
{
public:
    using Lookup = std::function<ImageSlot *(const QString &name)>;
    explicit ImageSlotProvider(Lookup lookup);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    Lookup m_lookup;
};
