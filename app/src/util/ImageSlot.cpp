/*
 * Holds one named image, either as pixels or as file bytes that are decoded at the first read.
 * Both setters replace the content under the mutex, raise the revision and then announce the
 * change.
 */
#include "ImageSlot.h"

#include "ImageDecoder.h"

#include <QDebug>

ImageSlot::ImageSlot(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

QImage ImageSlot::image() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_encoded.isEmpty()) {
        m_image = m_decoder->decode(m_encoded, m_encodedPath);
        if (m_image.isNull())
            qWarning().noquote() << "images: not a readable PNG or JPEG image:" << m_encodedPath;
        // The bytes are dropped even after a failed decode, so the warning appears once and later
        // reads return the null image.
        m_encoded.clear();
    }
    return m_image;
}

void ImageSlot::setImage(const QImage &image)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_encoded.isEmpty() && image.cacheKey() == m_image.cacheKey())
            return;
        m_image = image;
        m_encoded.clear();
        m_decoder.reset();
        m_size = image.size();
        ++m_revision;
    }
    // The lock is released first, so that a directly connected receiver can read the slot.
    emit imageChanged();
}

void ImageSlot::setEncoded(const QByteArray &encoded, const QSize &size, const QString &path, std::shared_ptr<ImageDecoder> decoder)
{
    {
        QMutexLocker lock(&m_mutex);
        if (encoded == m_encoded)
            return;
        m_image = QImage();
        m_encoded = encoded;
        m_encodedPath = path;
        m_decoder = std::move(decoder);
        m_size = size;
        ++m_revision;
    }
    emit imageChanged();
}

bool ImageSlot::holdsUndecodedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return !m_encoded.isEmpty();
}

bool ImageSlot::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_image.isNull() && m_encoded.isEmpty();
}

QSize ImageSlot::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_size;
}

QUrl ImageSlot::url() const
{
    QMutexLocker lock(&m_mutex);
    return QUrl(QStringLiteral("image://slots/%1?%2").arg(objectName()).arg(m_revision));
}
