#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// Turns image files (PNG, JPEG) into pixels for the property loader's slots. Files are read and
// decoded on a background thread of Qt's global pool, one after another in the order asked, so their
// results come back in that order. Pixels are kept while some image holder still shares them when the
// queue runs empty:
// a file whose bytes equal those of an image decoded before gets those pixels again without a decode,
// whatever its path (an application copy and a storage copy of one file share one decode).
// Thread-safe. Created as a shared object: the background work and the slots that keep a file's bytes
// until their first read hold it, so it outlives its loader where they need it.
class ImageDecoder : public std::enable_shared_from_this<ImageDecoder>
{
public:
    // What loading one file gave. Exactly one of: error set; image set; encoded set (bytes kept,
    // header checked, decoded at the first read through decode()).
    struct Outcome {
        QString error;
        QImage image;
        QByteArray encoded;
        QSize size; // of the image, also when only its bytes were kept
    };

    static std::shared_ptr<ImageDecoder> create();

    // Reads the file at the absolute path in the background. With decodeNow it gives the pixels (a new
    // decode or earlier pixels of equal bytes); without, earlier pixels of equal bytes or else the bytes
    // with the size from the image's header. done runs on the background thread, after the outcomes of
    // every earlier load.
    void load(const QString &path, bool decodeNow, std::function<void(Outcome)> done);

    // The pixels of bytes kept by a load: earlier pixels of equal bytes, or a new decode (counted under
    // path). Null for bytes that do not decode. Any thread.
    QImage decode(const QByteArray &encoded, const QString &path);

    // The files decoded so far, one entry per decode, in order.
    QStringList decodedPaths() const;

private:
    ImageDecoder() = default;
    void enqueue(std::function<void()> job);
    void drain();
    Outcome read(const QString &path, bool decodeNow);
    QImage known(const QByteArray &encoded) const;
    void remember(const QByteArray &encoded, const QImage &image);
    void forgetUnshared();

    mutable QMutex m_queueMutex;
    std::deque<std::function<void()>> m_jobs;
    bool m_draining = false;

    mutable QMutex m_imagesMutex;
    // Decoded pixels by the file bytes they came from; an entry goes once nothing else shares its pixels.
    QHash<QByteArray, QImage> m_images;
    QStringList m_decodedPaths;
};
