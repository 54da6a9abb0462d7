/*
 * Answers QML image requests by cutting the revision off the id, looking the slot up by name and
 * returning its current pixels.
 */
#include "ImageSlotProvider.h"

#include "ImageSlot.h"

ImageSlotProvider::ImageSlotProvider(Lookup lookup)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_lookup(std::move(lookup))
{
}

QImage ImageSlotProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    // For example, "logo?3" and "logo?4" both look up "logo".
    const QString name = id.section(QLatin1Char('?'), 0, 0);
    ImageSlot *slot = m_lookup(name);
    QImage image = slot ? slot->image() : QImage();
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}
