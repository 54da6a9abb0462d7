#pragma once

#include "ImageDecoder.h"
#include "PropertiesFormat.h"
#include "data/ModelServices.h"
#include "events/MyDataEvent.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ImageDecoder;
class ImageSlot;
class LocalDatabase;
class Platform;
class SqlConnection;
class TrackingFiles;

// The quiz's configuration: the property file read into a map of texts, typed readings of it, and the
// configurable images in fixed slots, one per image key. One shared instance for the whole app.
//
// Paths in the file are relative to one root: the storage directory once a storage copy of the property
// file exists (useStorageDir, which then stays on), otherwise the application directory.
class PropertyFileLoader : public QObject, public ModelConfig
{
    Q_OBJECT
    Q_PROPERTY(bool tablet READ isTablet NOTIFY tabletChanged)
    Q_PROPERTY(int revision READ revision NOTIFY valueUpdated)
public:
    static inline const QString PROPERTIES_FILENAME = QStringLiteral("assets/properties.props");
    // The families with a slot per density class (160, 240, 320, 400) in a phone and a tablet variant.
    static const QStringList ICON_FAMILIES;
    static const QStringList TABLET_ASSET_FAMILIES;
    static const QList<int> DPI_CLASSES;
    // The thirteen families of density images: the icon families, the advertising close cross, logo, claim.
    static QStringList imageFamilies();
    // The keys that name an image file, which are also the names of their slots: each family at each
    // density class in both variants (family + class, + "Tablet"), then the two single images.
    static QStringList imageKeys();

    // The shared loader: the one of the app's services, which name it with setInstanceSource(); null
    // while none do.
    static PropertyFileLoader *getInstance();
    // Where getInstance() finds the shared loader; an empty function stops the forwarding.
    static void setInstanceSource(std::function<PropertyFileLoader *()> source);

    // With initialise false the loader stays empty and reads nothing until init() or initProperties().
    // platform must outlive the loader.
    explicit PropertyFileLoader(Platform &platform, bool initialise = true, QObject *parent = nullptr);
    ~PropertyFileLoader() override;

    // Re-reads everything: empties the map, chooses the root, reads the file, loads the images, then
    // announces "value_updated", "dyn_value_updated", "numeric_value_updated", "boolean_value_updated".
    Q_INVOKABLE void init();
    // Replaces the map with the entries of the file at the given absolute path. A missing or unreadable
    // file leaves the map empty. Each problem found is logged in one line, the keys the app does not
    // read (PropertyKeys) among them.
    void initProperties(const QString &filePath);

    Q_INVOKABLE QString getValue(const QString &key) const override; // null when absent
    Q_INVOKABLE QString getDynValue(const QString &key) const;  // the "Tablet" key on tablets
    Q_INVOKABLE double getNumericValue(const QString &key) const override;
    Q_INVOKABLE bool getBooleanValue(const QString &key) const;
    // The slot of that name, on a tablet its "Tablet" variant when one exists; null for no slot.
    Q_INVOKABLE ImageSlot *getImage(const QString &name) const;
    // The slot of exactly that name, or null.
    ImageSlot *slot(const QString &name) const { return m_slots.value(name); }
    QStringList slotNames() const { return m_slots.keys(); }

    // Loads the file at relativePath into slot in the background; "image_updated" follows once it is
    // in the slot, after the events of every earlier load. A file for a slot that this device shows
    // (showsSlot) is decoded; for any other slot only its bytes are kept, decoded at the slot's first
    // read. A file whose bytes equal those of pixels decoded before is not decoded again. A missing or
    // unreadable file is logged and changes nothing.
    void loadImage(const QString &relativePath, ImageSlot *slot, const QString &key = QString());
    // While held, loads wait (numbered, so the newest into a slot still wins) and nothing is read or
    // decoded; releasing starts them in the order asked. The app holds them until its window has drawn
    // the start-up image.
    void holdImages() { m_imagesHeld = true; }
    void releaseImages();
    // Whether this device shows the slot: a slot of its density class (the backgrounds have none), and
    // of a family's phone and tablet variants the one of its layout (the advertising slots have none).
    bool showsSlot(const ImageSlot *slot) const;
    // The loader's decoder: what it has decoded, for the figures of a start.
    const ImageDecoder &imageDecoder() const { return *m_decoder; }
    // On a tablet, loads the tablet files of the six families that views read through their phone slots.
    void initTabletSpecificAssets() override;
    // Loads advertising image number index for a density into slot; completion carries key "advertise".
    void getAdImage(int density, int index, ImageSlot *slot);

    // path resolved against the chosen root.
    QString resolvePath(const QString &relativePath) const;

    bool isTablet() const { return m_tablet; }
    void setTablet(bool tablet) override;
    bool useStorageDir() const { return m_useStorageDir; }
    // The local database; its operations run on the one connection of the app.
    LocalDatabase *database() { return m_database; }
    // The platform the loader was built with; what the clients built with the loader use of it.
    Platform &platform() const { return m_platform; }
    // The usage-record stores of this run; their writes are done when the loader goes.
    TrackingFiles &trackingFiles() const { return *m_trackingFiles; }
    SqlConnection *dbConnection();
    // True from the first openDatabase() on, while the open may still be running.
    bool databaseReady() const;
    void setDatabaseReady(bool ready);
    void openDatabase(std::function<void()> ready);
    // The player's name and e-mail address in the local database; sent only when a uid is given.
    void updateUsername(const QString &name, const QString &uid) override;
    void updateEmail(const QString &email, const QString &uid) override;
    int revision() const { return m_revision; }

    const PropertiesFormat::Map &dict() const { return m_dict; }

    ImageSlot *advertiseImage160;
    ImageSlot *advertiseImage240;
    ImageSlot *advertiseImage320;
    ImageSlot *advertiseImage400;

signals:
    void valueUpdated();
    void dynValueUpdated();
    void numericValueUpdated();
    void booleanValueUpdated();
    // One event for every image that finished loading.
    void imageUpdated(const MyDataEvent &event);
    void tabletChanged();

private:
    Platform &m_platform;
    // Where a slot's image is shown: at one density class (0: every class), and in one layout or both.
    enum class Layout { Both, Phone, Tablet };
    struct SlotVariant {
        int dpiClass;
        Layout layout;
    };
    struct PendingLoad {
        QString relativePath;
        QPointer<ImageSlot> slot;
        QString key;
        quint64 load;
    };
    ImageSlot *addSlot(const QString &name, int dpiClass = 0, Layout layout = Layout::Both);
    void initializeImages();
    void loadImageOfKey(const QString &key, bool onlyWhenSet = false);
    void startLoad(const PendingLoad &load);
    void imageLoaded(const QString &path, ImageSlot *slot, const QString &key, const ImageDecoder::Outcome &outcome);

    PropertiesFormat::Map m_dict;
    QHash<QString, ImageSlot *> m_slots;
    QHash<const ImageSlot *, SlotVariant> m_variants;
    std::shared_ptr<ImageDecoder> m_decoder = ImageDecoder::create();
    bool m_imagesHeld = false;
    QList<PendingLoad> m_pending;
    bool m_tablet = false;
    bool m_useStorageDir = false;
    LocalDatabase *m_database;
    std::unique_ptr<TrackingFiles> m_trackingFiles;
    int m_revision = 0;
};
