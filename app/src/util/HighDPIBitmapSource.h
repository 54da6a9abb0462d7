#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// An image source with one entry per density class, each an ImageSlot or a path text relative to the
// quiz's root. An image item shows url, the entry that suits the device's density class:
//   160: 160, 240, 320, 400    240: 240, 320, 160, 400    320: 320, 240, 160, 400
//   400: 400, 320, 240, 160    any other class: the 160 entry only
// The first entry in that order that is set (a slot counts even while empty; an empty text does not).
class HighDPIBitmapSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant source160dpi READ source160dpi WRITE setSource160dpi NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant source240dpi READ source240dpi WRITE setSource240dpi NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant source320dpi READ source320dpi WRITE setSource320dpi NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant source400dpi READ source400dpi WRITE setSource400dpi NOTIFY sourcesChanged)
    Q_PROPERTY(int dpiClass READ dpiClass WRITE setDpiClass NOTIFY sourcesChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
public:
    explicit HighDPIBitmapSource(QObject *parent = nullptr);

    QVariant source160dpi() const { return m_sources[0]; }
    QVariant source240dpi() const { return m_sources[1]; }
    QVariant source320dpi() const { return m_sources[2]; }
    QVariant source400dpi() const { return m_sources[3]; }
    void setSource160dpi(const QVariant &source) { setSource(0, source); }
    void setSource240dpi(const QVariant &source) { setSource(1, source); }
    void setSource320dpi(const QVariant &source) { setSource(2, source); }
    void setSource400dpi(const QVariant &source) { setSource(3, source); }
    // The density class asked for; the device's class unless set.
    int dpiClass() const { return m_dpiClass; }
    void setDpiClass(int dpiClass);

    // The entry chosen for a density class, or an invalid value when none is set.
    Q_INVOKABLE QVariant entryFor(int dpiClass) const;
    QUrl url() const;

signals:
    void sourcesChanged();
    void urlChanged();

private:
    void setSource(int index, const QVariant &source);
    void watchChosenSlot();

    QVariant m_sources[4];
    int m_dpiClass;
    QMetaObject::Connection m_slotConnection;
};
