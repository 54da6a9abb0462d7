/*
 * Keeps state shared across the app and decides whether the device counts as phone or tablet. The
 * instance comes from a function handed to setInstanceSource(), which has to be called before QML
 * asks for the singleton through create(). detectDevice() combines the platform's measurements
 * with the DeviceClass rules, caches the result and passes it on to the configuration.
 */
#include "ModelLocator.h"

#include "platform/Platform.h"

#include <QJSEngine>

namespace {
std::function<ModelLocator *()> &instanceSource()
{
    // A local static is built on first use, so the source can be set at any point of start-up.
    static std::function<ModelLocator *()> source;
    return source;
}
} // namespace

ModelLocator *ModelLocator::getInstance()
{
    const auto &source = instanceSource();
    // Null until a source is set.
    return source ? source() : nullptr;
}

void ModelLocator::setInstanceSource(std::function<ModelLocator *()> source)
{
    instanceSource() = std::move(source);
}

ModelLocator *ModelLocator::create(QQmlEngine *, QJSEngine *)
{
    ModelLocator *model = getInstance();
    // Without this the QML engine would take the singleton as its own and delete it on shutdown,
    // although C++ code still holds it.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

ModelLocator::ModelLocator(Platform &platform, ModelConfig &config, GameRecords &records, RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_records(records)
    , m_platform(platform)
    , m_random(random)
{
    initGame();
}

QString ModelLocator::getDevice() const
{
    return DeviceClass::appleModel(m_platform.device().osDescription());
}

// Runs the whole chain: "iPhone OS 6.1 iPad3,1" gives model "iPad3" and then "iPad". iPods count
// as "iPhone".
QString ModelLocator::isiPadOriPhone() const
{
    return DeviceClass::kindOf(getDevice());
}

// Decides again only when no class is known yet or the measured size has changed; otherwise the
// cached class is returned. The first call that finds a stage uses the stage's size and forces a
// new decision. Other calls measure the screen.
QString ModelLocator::detectDevice()
{
    const DeviceInfo &info = m_platform.device();
    const QSize previous = m_measured;
    // Kept because m_device may be cleared below; comparing with it makes deviceChanged fire on a
    // real change of class, not on the clearing.
    const QString before = m_device;
    m_measured = info.screenResolution();
    if (info.hasStage() && !m_stageMeasured) {
        m_measured = info.stageSize();
        m_device.clear();
        m_stageMeasured = true;
    }
    if (m_device.isEmpty() || m_measured != previous) {
        const QString decided = DeviceClass::classify(isiPadOriPhone(), m_measured, info.screenDpi());
        if (decided == TABLET)
            m_config.setTablet(true);
        m_device = decided;
        if (m_device != before)
            emit deviceChanged();
        // Runs after every decision, even if the class stays the same, and after deviceChanged, so
        // directly connected slots run before it.
        m_config.initTabletSpecificAssets();
    }
    return m_device;
}

// Both densities share dpiChanged, so a listener has to read the two again.
void ModelLocator::setRuntimeDPI(int dpi)
{
    if (m_runtimeDPI == dpi)
        return;
    m_runtimeDPI = dpi;
    emit dpiChanged();
}

void ModelLocator::setApplicationDPI(int dpi)
{
    if (m_applicationDPI == dpi)
        return;
    m_applicationDPI = dpi;
    emit dpiChanged();
}

void ModelLocator::setCodeToInvoke(const QString &code)
{
    if (m_codeToInvoke == code)
        return;
    m_codeToInvoke = code;
    emit codeToInvokeChanged();
}

// This setter and those below pass their field and its signal to assign(); the two must belong
// together, or bindings would hear of the wrong property.
void ModelLocator::setTrackingUndefined(bool undefined)
{
    assign(m_trackingUndefined, undefined, &ModelLocator::trackingUndefinedChanged);
}

void ModelLocator::setUid(const QString &uid)
{
    assign(m_uid, uid, &ModelLocator::uidChanged);
}

// A QVariant, so it can take the list from HighscoreEntry::toList() as it is.
void ModelLocator::setHighscores(const QVariant &highscores)
{
    assign(m_highscores, highscores, &ModelLocator::highscoresChanged);
}

void ModelLocator::setLastUsedHighscoreGroupId(int id)
{
    assign(m_lastUsedHighscoreGroupId, id, &ModelLocator::lastUsedHighscoreGroupIdChanged);
}

void ModelLocator::setAlreadyRegisteredForCompetiton(bool registered)
{
    assign(m_alreadyRegisteredForCompetiton, registered, &ModelLocator::alreadyRegisteredForCompetitonChanged);
}

void ModelLocator::setCheckForUpdateComplete(bool complete)
{
    assign(m_checkForUpdateComplete, complete, &ModelLocator::checkForUpdateCompleteChanged);
}

void ModelLocator::setUpdateDone(bool done)
{
    assign(m_updateDone, done, &ModelLocator::updateDoneChanged);
}

void ModelLocator::setAdDisplayed(bool displayed)
{
    assign(m_adDisplayed, displayed, &ModelLocator::adDisplayedChanged);
}

void ModelLocator::setAdVisible(bool visible)
{
    assign(m_adVisible, visible, &ModelLocator::adVisibleChanged);
}

void ModelLocator::setLastAdIndex(int index)
{
    assign(m_lastAdIndex, index, &ModelLocator::lastAdIndexChanged);
}

void ModelLocator::setFirst(bool first)
{
    assign(m_first, first, &ModelLocator::firstChanged);
}
