/*
 * Keeps the property file's entries in a map, reads them as text, number or switch, and fills
 * image slots that are made once in the constructor. init() settles the root directory, reads the
 * file and then asks for the images, in that order, because image paths come from the map and
 * resolve against the root. A load is numbered in loadImage(), waits in m_pending while images are
 * held, and goes through startLoad() and the decoder back to imageLoaded(); the number lets
 * overtaken results be dropped. m_tablet steers both the lookups and which slots are decoded
 * ahead.
 */
#include "PropertyFileLoader.h"

#include "ContentSwitch.h"
#include "ImageSlot.h"
#include "LocalDatabase.h"
#include "PropertyKeys.h"
#include "TrackingStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>

#include <limits>

const QStringList PropertyFileLoader::ICON_FAMILIES = {
    QStringLiteral("iconGear"),     QStringLiteral("iconOptOut"),      QStringLiteral("iconGenericShare"),
    QStringLiteral("iconShare"),    QStringLiteral("iconFacebook"),    QStringLiteral("iconTwitter"),
    QStringLiteral("iconArrow"),    QStringLiteral("iconTelephone"),   QStringLiteral("iconAlternative"),
    QStringLiteral("iconFiftyFifty"),
};
const QStringList PropertyFileLoader::TABLET_ASSET_FAMILIES = {
    QStringLiteral("iconGear"),        QStringLiteral("iconArrow"),      QStringLiteral("iconTelephone"),
    QStringLiteral("iconAlternative"), QStringLiteral("iconFiftyFifty"), QStringLiteral("advertiseCloseCrossImage"),
};
const QList<int> PropertyFileLoader::DPI_CLASSES = {160, 240, 320, 400};

namespace {
const QString kCloseCross = QStringLiteral("advertiseCloseCrossImage");
const QString kLogo = QStringLiteral("logoPng");
const QString kClaim = QStringLiteral("claimPng");
const QString kTablet = QStringLiteral("Tablet");

// A static inside a function exists from its first use, so the source can be set or asked whatever
// the order in which source files initialise their globals.
std::function<PropertyFileLoader *()> &instanceSource()
{
    static std::function<PropertyFileLoader *()> source;
    return source;
}

// The suffix comes last, as in "iconGear240Tablet", because getImage() finds the tablet variant by
// appending it to a name that already carries the density class.
QString slotName(const QString &family, int dpi, bool tablet)
{
    return family + QString::number(dpi) + (tablet ? kTablet : QString());
}
} // namespace

PropertyFileLoader *PropertyFileLoader::getInstance()
{
    const auto &source = instanceSource();
    return source ? source() : nullptr;
}

void PropertyFileLoader::setInstanceSource(std::function<PropertyFileLoader *()> source)
{
    instanceSource() = std::move(source);
}

QStringList PropertyFileLoader::imageFamilies()
{
    return ICON_FAMILIES + QStringList{kCloseCross, kLogo, kClaim};
}

QStringList PropertyFileLoader::imageKeys()
{
    // 13 families in 2 variants at 4 classes give 104 keys, and the two backgrounds make 106. The
    // constructor must make a slot for each of these names, since loadImage() ignores a key whose
    // slot is null.
    QStringList keys;
    for (const QString &family : imageFamilies())
        for (bool tablet : {false, true})
            for (int dpi : DPI_CLASSES)
                keys << slotName(family, dpi, tablet);
    keys << QStringLiteral("inGameBackgroundImage") << QStringLiteral("homeScreenBackgroundImage400");
    return keys;
}

PropertyFileLoader::PropertyFileLoader(Platform &platform, bool initialise, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_database(new LocalDatabase(platform, this))
    , m_trackingFiles(std::make_unique<TrackingFiles>())
{
    for (const QString &family : imageFamilies())
        for (bool tablet : {false, true})
            for (int dpi : DPI_CLASSES)
                addSlot(slotName(family, dpi, tablet), dpi, tablet ? Layout::Tablet : Layout::Phone);
    // The backgrounds are shown at every density class.
    addSlot(QStringLiteral("inGameBackgroundImage"));
    addSlot(QStringLiteral("homeScreenBackgroundImage400"));
    // These four have slots but no entry in imageKeys(): their paths are not values of the file
    // but are put together in getAdImage().
    advertiseImage160 = addSlot(QStringLiteral("advertiseImage160"), 160);
    advertiseImage240 = addSlot(QStringLiteral("advertiseImage240"), 240);
    advertiseImage320 = addSlot(QStringLiteral("advertiseImage320"), 320);
    advertiseImage400 = addSlot(QStringLiteral("advertiseImage400"), 400);
    // The update signals of this init() go out before anyone can have connected, so users of a new
    // loader read its values directly. Image results come later through the event loop.
    if (initialise)
        init();
}

// Defined here because deleting through the unique_ptr needs the complete TrackingFiles type,
// which the header only declares.
PropertyFileLoader::~PropertyFileLoader()
{
}

ImageSlot *PropertyFileLoader::addSlot(const QString &name, int dpiClass, Layout layout)
{
    auto *slot = new ImageSlot(name, this);
    m_variants.insert(slot, SlotVariant{dpiClass, layout});
    // QML reaches slots through getImage(); they belong to the loader, never to QML's collector.
    QQmlEngine::setObjectOwnership(slot, QQmlEngine::CppOwnership);
    m_slots.insert(name, slot);
    return slot;
}

void PropertyFileLoader::init()
{
    m_dict.clear();
    // Passing true asks for the path under the storage directory whatever m_useStorageDir says at
    // this point; the check below decides whether it becomes the root.
    const QString storageCopy = m_platform.dirs().resolve(PROPERTIES_FILENAME, true);
    if (!m_platform.dirs().storageDir().isEmpty()) {
        // A content switch that a kill interrupted is completed before the tree is read.
        ContentSwitch::finishPending(m_platform.dirs().storageDir());
        if (QFileInfo::exists(storageCopy))
            m_useStorageDir = true;
    }
    // resolvePath() reads m_useStorageDir, so this has to follow the choice above.
    initProperties(resolvePath(PROPERTIES_FILENAME));
    initializeImages();
    // Raised before valueUpdated, the notify signal of the revision property, so that bindings
    // woken by it see the new number. The images asked for above may still be loading when these
    // signals go out.
    ++m_revision;
    emit valueUpdated();
    emit dynValueUpdated();
    emit numericValueUpdated();
    emit booleanValueUpdated();
}

void PropertyFileLoader::initProperties(const QString &filePath)
{
    // Cleared before the file is opened, so a failed read leaves no values of an earlier file
    // behind.
    m_dict.clear();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "properties: cannot read" << filePath << "-" << file.errorString();
        return;
    }
    PropertiesFormat::Result parsed = PropertiesFormat::parse(file.readAll());
    for (const QString &problem : std::as_const(parsed.problems))
        qWarning().noquote() << "properties:" << filePath << "-" << problem;
    if (parsed.entries.isEmpty())
        qWarning().noquote() << "properties:" << filePath << "- no entries";
    // Unknown keys are only reported; they stay in the map and getValue() returns them. Sorting
    // gives a stable log line, as a QHash has no fixed order.
    QStringList unknown;
    for (auto it = parsed.entries.constBegin(); it != parsed.entries.constEnd(); ++it)
        if (!PropertyKeys::find(it.key()))
            unknown << it.key();
    if (!unknown.isEmpty()) {
        unknown.sort();
        qWarning().noquote() << "properties:" << filePath << "- keys the app does not read:" << unknown.join(QStringLiteral(", "));
    }
    m_dict = std::move(parsed.entries);
}

QString PropertyFileLoader::getValue(const QString &key) const
{
    if (key.isEmpty())
        return QString();
    return m_dict.value(key);
}

QString PropertyFileLoader::getDynValue(const QString &key) const
{
    if (key.isEmpty())
        return QString();
    // There is no fall back to the plain key: on a tablet "titel1" reads only "titel1Tablet", and
    // the result is null when that is absent. getImage() does fall back.
    return m_dict.value(m_tablet ? key + kTablet : key);
}

double PropertyFileLoader::getNumericValue(const QString &key) const
{
    if (key.isEmpty())
        return 0;
    const auto it = m_dict.constFind(key);
    // NaN marks an absent key, whereas a key present with an empty value reads as 0.
    // PropertyColors relies on this to choose its fallback.
    if (it == m_dict.constEnd())
        return std::numeric_limits<double>::quiet_NaN();
    return PropertiesFormat::toNumber(*it);
}

bool PropertyFileLoader::getBooleanValue(const QString &key) const
{
    // The comparison is exact: "True", "1" and "true" followed by a blank all read as false,
    // because the parser keeps values as written.
    return !key.isEmpty() && m_dict.value(key) == QLatin1String("true");
}

ImageSlot *PropertyFileLoader::getImage(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    if (m_tablet) {
        // A tablet slot is returned even while it holds no image. The backgrounds have no such
        // variant, so they fall through to the plain slot.
        if (ImageSlot *tabletSlot = m_slots.value(name + kTablet))
            return tabletSlot;
    }
    return m_slots.value(name);
}

QString PropertyFileLoader::resolvePath(const QString &relativePath) const
{
    return m_platform.dirs().resolve(relativePath, m_useStorageDir);
}

// Changes lookups and showsSlot() from here on but loads nothing; initTabletSpecificAssets() is a
// separate call.
void PropertyFileLoader::setTablet(bool tablet)
{
    if (m_tablet == tablet)
        return;
    m_tablet = tablet;
    emit tabletChanged();
}

void PropertyFileLoader::initializeImages()
{
    for (const QString &family : ICON_FAMILIES + QStringList{kCloseCross})
        for (int dpi : DPI_CLASSES)
            loadImageOfKey(slotName(family, dpi, false));
    for (const QString &family : ICON_FAMILIES)
        for (int dpi : DPI_CLASSES)
            loadImageOfKey(slotName(family, dpi, true));
    loadImageOfKey(QStringLiteral("inGameBackgroundImage"));
    for (int dpi : DPI_CLASSES)
        loadImageOfKey(slotName(kCloseCross, dpi, true));
    loadImageOfKey(QStringLiteral("homeScreenBackgroundImage400"), true);
    for (const QString &family : {kLogo, kClaim})
        for (bool tablet : {false, true})
            for (int dpi : DPI_CLASSES)
                loadImageOfKey(slotName(family, dpi, tablet), true);
}

// A key without a value starts no load, so after a further init() its slot keeps the image it had.
void PropertyFileLoader::loadImageOfKey(const QString &key, bool onlyWhenSet)
{
    const QString path = getValue(key);
    if (onlyWhenSet && path.isEmpty())
        return;
    loadImage(path, m_slots.value(key));
}

void PropertyFileLoader::initTabletSpecificAssets()
{
    if (!m_tablet)
        return;
    // The value of "iconGear240Tablet" goes into slot "iconGear240". Being numbered later, it wins
    // over a phone file still loading there. An init() afterwards asks for the phone files again,
    // so this has to be repeated after it. Where the tablet key is empty, the phone image stays.
    for (const QString &family : TABLET_ASSET_FAMILIES)
        for (int dpi : DPI_CLASSES)
            loadImage(getValue(slotName(family, dpi, true)), m_slots.value(slotName(family, dpi, false)));
}

void PropertyFileLoader::getAdImage(int density, int index, ImageSlot *slot)
{
    // The base path is a bare prefix, so it must bring its own separator: "ads/" with index 2 and
    // density 320 on a phone gives "ads/phone-ad-2-320.jpg".
    const QString path = getValue(QStringLiteral("advertiseBasePath")) + (m_tablet ? QStringLiteral("tablet") : QStringLiteral("phone"))
        + QStringLiteral("-ad-") + QString::number(index) + QLatin1Char('-') + QString::number(density) + QStringLiteral(".jpg");
    loadImage(path, slot, QStringLiteral("advertise"));
}

void PropertyFileLoader::loadImage(const QString &relativePath, ImageSlot *slot, const QString &key)
{
    if (relativePath.isEmpty() || !slot)
        return;
    // beginLoad() numbers the load when it is asked for, not when it starts; that is how
    // releaseImages() can tell which held loads are out of date.
    const PendingLoad load{relativePath, slot, key, slot->beginLoad()};
    if (m_imagesHeld)
        m_pending.append(load);
    else
        startLoad(load);
}

void PropertyFileLoader::releaseImages()
{
    if (!m_imagesHeld)
        return;
    // The flag is cleared and the list taken out before any load starts, so a load requested from
    // now on starts directly and cannot alter the list being walked.
    m_imagesHeld = false;
    const QList<PendingLoad> pending = std::exchange(m_pending, {});
    for (const PendingLoad &load : pending) {
        // A load that a newer one into its slot has overtaken would be dropped at its end anyway.
        if (load.slot && load.slot->isNewestLoad(load.load))
            startLoad(load);
    }
}

// On a tablet of class 320, "logoPng320Tablet" is shown, but "logoPng320" (phone layout) and
// "logoPng240Tablet" (other class) are not. A slot the loader did not make counts as shown.
bool PropertyFileLoader::showsSlot(const ImageSlot *slot) const
{
    const auto it = m_variants.constFind(slot);
    if (it == m_variants.constEnd())
        return true;
    if (it->layout != Layout::Both && (it->layout == Layout::Tablet) != m_tablet)
        return false;
    return it->dpiClass == 0 || it->dpiClass == m_platform.device().dpiClass();
}

void PropertyFileLoader::startLoad(const PendingLoad &load)
{
    // The outcome comes back through the application object, which outlives every loader, and is
    // dropped when this loader or the slot is gone by then, or when a newer load into the slot has
    // started meanwhile.
    QPointer<PropertyFileLoader> self(this);
    // Whether the slot is shown is judged now, so held loads follow the layout in force at their
    // release.
    m_decoder->load(resolvePath(load.relativePath), showsSlot(load.slot),
                    [self, load](ImageDecoder::Outcome outcome) {
                        // Queued even if the decoder answers at once, so no slot changes and no
                        // imageUpdated goes out inside the loadImage() call itself. Both pointers
                        // are tested only when the queued call runs.
                        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, load, outcome = std::move(outcome)] {
                            if (self && load.slot && load.slot->isNewestLoad(load.load))
                                self->imageLoaded(load.relativePath, load.slot, load.key, outcome);
                        }, Qt::QueuedConnection);
                    });
}

void PropertyFileLoader::imageLoaded(const QString &path, ImageSlot *slot, const QString &key, const ImageDecoder::Outcome &outcome)
{
    if (!outcome.error.isEmpty()) {
        qWarning().noquote() << "images:" << outcome.error;
        return;
    }
    // A null image without an error means that only the file's bytes were kept. The slot then gets
    // the decoder too, for decoding at its first read.
    if (outcome.image.isNull())
        slot->setEncoded(outcome.encoded, outcome.size, resolvePath(path), m_decoder);
    else
        slot->setImage(outcome.image);
    // Sent after the slot is filled, so receivers can read the new image at once. The event
    // carries the path as requested, not the resolved one.
    emit imageUpdated(MyDataEvent{MyDataEvent::IMAGE_UPDATED, path, key});
}

// This and the calls below go to the LocalDatabase that the constructor makes as a child of the
// loader, so they have their target even when initialise was false.
SqlConnection *PropertyFileLoader::dbConnection()
{
    return m_database->dbConnection();
}

bool PropertyFileLoader::databaseReady() const
{
    return m_database->databaseReady();
}

void PropertyFileLoader::setDatabaseReady(bool ready)
{
    m_database->setDatabaseReady(ready);
}

void PropertyFileLoader::openDatabase(std::function<void()> ready)
{
    m_database->openDatabase(std::move(ready));
}

void PropertyFileLoader::updateUsername(const QString &name, const QString &uid)
{
    m_database->updateUsername(name, uid);
}

void PropertyFileLoader::updateEmail(const QString &email, const QString &uid)
{
    m_database->updateEmail(email, uid);
}
