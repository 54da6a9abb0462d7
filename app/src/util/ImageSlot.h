#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A bitmap holder with a fixed identity: loading replaces only its pixels, so every view that shows the
// slot (through url, served by ImageSlotProvider) shows the new pixels at once. Empty until first loaded.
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

    // The pixels; safe to call from the QML image loader's threads.
    QImage image() const;
    void setImage(const QImage &image);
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
    QImage m_image;
    int m_revision = 0;
    quint64 m_loads = 0;
};
