/*
 * Picks one of four image entries by the device's density class and offers it as a URL. An entry
 * is either a path or an ImageSlot, whose image can change later, so the object listens to the
 * chosen slot and passes its changes on as urlChanged. Any change of class or entry leads through
 * watchChosenSlot(), which keeps that connection in step with the choice.
 */
#include "HighDPIBitmapSource.h"

#include "ImageSlot.h"
#include "PropertyFileLoader.h"
#include "platform/Platform.h"


namespace {

// A live object counts as set whatever it holds at the moment, so a slot still without an image is
// chosen ahead of later entries.
bool isSet(const QVariant &entry)
{
    if (!entry.isValid() || entry.isNull())
        return false;
    if (entry.canConvert<QObject *>() && entry.value<QObject *>())
        return true;
    return !entry.toString().isEmpty();
}

// The exact class comes first, then the substitutes: 240 tries the entries for 240, 320, 160 and
// 400. An unlisted class looks at the 160 entry only.
const QList<int> &orderFor(int dpiClass)
{
    // Indices into the entries 160, 240, 320, 400.
    static const QList<int> for160{0, 1, 2, 3}, for240{1, 2, 0, 3}, for320{2, 1, 0, 3}, for400{3, 2, 1, 0}, other{0};
    switch (dpiClass) {
    case 160: return for160;
    case 240: return for240;
    case 320: return for320;
    case 400: return for400;
    default: return other;
    }
}

} // namespace

// The class is read once, here; without a property loader it is 160.
HighDPIBitmapSource::HighDPIBitmapSource(QObject *parent)
    : QObject(parent)
    , m_dpiClass(PropertyFileLoader::getInstance() ? PropertyFileLoader::getInstance()->platform().device().dpiClass() : 160)
{
}

void HighDPIBitmapSource::setDpiClass(int dpiClass)
{
    if (m_dpiClass == dpiClass)
        return;
    m_dpiClass = dpiClass;
    emit sourcesChanged();
    watchChosenSlot();
}

void HighDPIBitmapSource::setSource(int index, const QVariant &source)
{
    if (m_sources[index] == source)
        return;
    m_sources[index] = source;
    emit sourcesChanged();
    watchChosenSlot();
}

QVariant HighDPIBitmapSource::entryFor(int dpiClass) const
{
    for (int index : orderFor(dpiClass))
        if (isSet(m_sources[index]))
            return m_sources[index];
    return QVariant();
}

QUrl HighDPIBitmapSource::url() const
{
    const QVariant entry = entryFor(m_dpiClass);
    if (auto *slot = qobject_cast<ImageSlot *>(entry.value<QObject *>()))
        return slot->url();
    const QString path = entry.toString();
    if (path.isEmpty())
        return QUrl();
    // These two prefixes already make a complete URL; other text is resolved as a path to a local
    // file.
    if (path.startsWith(QLatin1String("qrc:")) || path.startsWith(QLatin1String("image:")))
        return QUrl(path);
    return QUrl::fromLocalFile(PropertyFileLoader::getInstance()->resolvePath(path));
}

void HighDPIBitmapSource::watchChosenSlot()
{
    // Without this, a slot that is no longer chosen would go on triggering urlChanged.
    disconnect(m_slotConnection);
    if (auto *slot = qobject_cast<ImageSlot *>(entryFor(m_dpiClass).value<QObject *>()))
        m_slotConnection = connect(slot, &ImageSlot::imageChanged, this, &HighDPIBitmapSource::urlChanged);
    emit urlChanged();
}
