/*
 * Reads and decodes image files through a queue that a single pool job drains in order. Each load
 * becomes a job that reads the file, looks its bytes up among known pixels and hands the outcome
 * to done. decode may also be called from other threads, so the queue and the pixel table have a
 * mutex each. The queue mutex is taken first where both are held.
 */
#include "ImageDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QThreadPool>

std::shared_ptr<ImageDecoder> ImageDecoder::create()
{
    return std::shared_ptr<ImageDecoder>(new ImageDecoder);
}

void ImageDecoder::load(const QString &path, bool decodeNow, std::function<void(Outcome)> done)
{
    enqueue([this, path, decodeNow, done = std::move(done)] { done(read(path, decodeNow)); });
}

void ImageDecoder::enqueue(std::function<void()> job)
{
    QMutexLocker lock(&m_queueMutex);
    m_jobs.push_back(std::move(job));
    // The running drain will pick up the new job, and a second runner could break the order.
    if (m_draining)
        return;
    m_draining = true;
    // One runner at a time keeps the order; it holds the decoder until the queue is empty.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
}

void ImageDecoder::drain()
{
    for (;;) {
        std::function<void()> job;
        {
            QMutexLocker lock(&m_queueMutex);
            if (m_jobs.empty()) {
                // The flag is cleared under the same lock as the emptiness check. Otherwise a job
                // added in between would see a runner that is about to stop, and would wait until
                // the next load.
                m_draining = false;
                forgetUnshared();
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The job runs without the lock, so other threads can queue loads during a slow decode.
        job();
    }
}

ImageDecoder::Outcome ImageDecoder::read(const QString &path, bool decodeNow)
{
    Outcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.error = QStringLiteral("cannot read %1 - %2").arg(path, file.errorString());
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    outcome.image = known(bytes);
    if (outcome.image.isNull() && decodeNow)
        outcome.image = decode(bytes, path);
    if (!outcome.image.isNull()) {
        outcome.size = outcome.image.size();
        return outcome;
    }
    // With decodeNow the decode has already failed at this point, so only the error is left to
    // report.
    if (!decodeNow) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader header(&buffer);
        outcome.size = header.canRead() ? header.size() : QSize();
        if (outcome.size.isValid()) {
            outcome.encoded = bytes;
            return outcome;
        }
    }
    outcome.error = QStringLiteral("not a readable PNG or JPEG image: %1").arg(path);
    return outcome;
}

QImage ImageDecoder::decode(const QByteArray &encoded, const QString &path)
{
    QImage image = known(encoded);
    if (!image.isNull())
        return image;
    // The table is not locked while decoding, so lookups by other threads need not wait.
    image.loadFromData(encoded);
    {
        QMutexLocker lock(&m_imagesMutex);
        // The attempt is recorded even when the bytes did not decode.
        m_decodedPaths.append(path);
    }
    if (!image.isNull())
        remember(encoded, image);
    return image;
}

QImage ImageDecoder::known(const QByteArray &encoded) const
{
    QMutexLocker lock(&m_imagesMutex);
    return m_images.value(encoded);
}

void ImageDecoder::remember(const QByteArray &encoded, const QImage &image)
{
    QMutexLocker lock(&m_imagesMutex);
    m_images.insert(encoded, image);
}

void ImageDecoder::forgetUnshared()
{
    QMutexLocker lock(&m_imagesMutex);
    // Pixels that only this table still holds belong to no slot any more. This runs when the queue is
    // empty, after the outcomes of the last loads were handed on, so the slots they are for share them.
    m_images.removeIf([](const auto &entry) { return entry.value().isDetached(); });
}

QStringList ImageDecoder::decodedPaths() const
{
    QMutexLocker lock(&m_imagesMutex);
    return m_decodedPaths;
}
