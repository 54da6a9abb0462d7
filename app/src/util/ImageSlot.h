#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ImageDecoder;

// A bitmap holder with a fixed identity: loading replaces only its pixels, so every view that shows the
// slot (through url, served by ImageSlotProvider) shows the new pixels at once. Empty until first loaded.
// A slot may hold a file's bytes instead of pixels (one this device does not show): they are decoded at
// the first read of image(), and until then size() is the size from the file's header.
class ImageSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("slots belong to the property loader")
    Q_PROPERTY(QString name READ objectName CONSTANT)
    Q_PROPERTY(QUrl url READ url NOTIFY imageChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY imageChanged)
    Q_PROPERTY(QSize size READ size NOTIFY imageChanged)
public:
    explicit ImageSlot(const QString &name, QObject *parent = nullptr);

    // The pixels; safe to call from the QML image loader's threads. Decodes kept bytes at the first
    // read; null while empty or when kept bytes do not decode.
    QImage image() const;
    // Both setters change nothing (no new url, no imageChanged) when given what the slot already holds.
    void setImage(const QImage &image);
    // Keeps a file's bytes (from path, of an image of the given size), to be decoded by decoder.
    void setEncoded(const QByteArray &encoded, const QSize &size, const QString &path, std::shared_ptr<ImageDecoder> decoder);
    // True while the slot holds bytes not decoded yet.
    bool holdsUndecodedBytes() const;
    bool isEmpty() const;
    QSize size() const;
    // "image://slots/<name>?<revision>": changes whenever the pixels do.
    QUrl url() const;
    // Loads into a slot complete in any order; the newest one wins. beginLoad() numbers a load as it
    // starts, and a completion whose number is no longer the newest must be dropped. UI thread only.
    quint64 beginLoad() { return ++m_loads; }
    bool isNewestLoad(quint64 load) const { return load == m_loads; }

signals:
    void imageChanged();

private:
    mutable QMutex m_mutex;
    mutable QImage m_image;
    // Kept bytes until their first read decodes them.
    mutable QByteArray m_encoded;
    QString m_encodedPath;
    std::shared_ptr<ImageDecoder> m_decoder;
    QSize m_size{0, 0};
    int m_revision = 0;
    quint64 m_loads = 0;
};
