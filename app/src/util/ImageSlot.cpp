#include "ImageSlot.h"

ImageSlot::ImageSlot(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

QImage ImageSlot::image() const
{
    QMutexLocker lock(&m_mutex);
    return m_image;
}

void ImageSlot::setImage(const QImage &image)
{
    {
        QMutexLocker lock(&m_mutex);
        m_image = image;
        ++m_revision;
    }
    emit imageChanged();
}

bool ImageSlot::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_image.isNull();
}

QSize ImageSlot::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_image.size();
}

QUrl ImageSlot::url() const
{
    QMutexLocker lock(&m_mutex);
    return QUrl(QStringLiteral("image://slots/%1?%2").arg(objectName()).arg(m_revision));
}
