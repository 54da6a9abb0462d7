/*
 * Hands out the app's services through accessors that build an object on the first call and return
 * the kept one afterwards. An accessor first calls the accessors of what it needs, so startup()
 * pulls in the model, the loader and the back-end clients. Model and tracking need each other;
 * Records breaks the circle by looking up the tracking only when a record is made. The destructor
 * takes the set down in a fixed order, whatever order it was built in.
 */
#include "AppServices.h"

#include "component/ConfirmRatingDialog.h"
#include "data/ModelLocator.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "platform/RatingPrompt.h"
#include "util/BackendClients.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/StartupRun.h"
#include "util/TrackingHelper.h"

// The model's usage records, made by the tracking, which is built after the model.
class AppServices::Records : public GameRecords
{
public:
    // Keeps the set, not the tracking: calling tracking() here would call model() again while the
    // model is still being built.
    explicit Records(AppServices &services)
        : m_services(services)
    {
    }
    void trackNewGame() override { m_services.tracking().trackNewGame(); }
    void send() override { m_services.tracking().send(); }

private:
    AppServices &m_services;
};

AppServices::AppServices(Platform &platform)
    : m_platform(platform)
{
    ModelLocator::setInstanceSource([this] { return &model(); });
    PropertyFileLoader::setInstanceSource([this] { return &loader(); });
}

AppServices::~AppServices()
{
    // Cleared first, so that no getInstance() call during the teardown builds a service anew
    // through these functions.
    ModelLocator::setInstanceSource({});
    PropertyFileLoader::setInstanceSource({});
    // The model and the screens' helpers use the loader: it goes last. The start-up uses all of them.
    m_startup.reset();
    m_ratingPrompt.reset();
    m_tracking.reset();
    m_model.reset();
    // The model was given a reference to the records, so they go after it.
    m_records.reset();
    m_random.reset();
    m_backends.reset();
    m_loader.reset();
}

PropertyFileLoader &AppServices::loader()
{
    if (!m_loader) {
        m_loader = std::make_unique<PropertyFileLoader>(m_platform, false);
        m_loader->database()->setModelSource([this] { return &model(); });
        if (m_holdImages)
            m_loader->holdImages();
        // Comes last, so that the model source and a requested hold are in place before the loader
        // initialises.
        m_loader->init();
    }
    return *m_loader;
}

ModelLocator &AppServices::model()
{
    if (!m_model) {
        PropertyFileLoader &config = loader();
        m_records = std::make_unique<Records>(*this);
        m_model = std::make_unique<ModelLocator>(m_platform, config, *m_records, random());
    }
    return *m_model;
}

RandomSource &AppServices::random()
{
    if (!m_random)
        m_random = std::make_unique<RandomSource>();
    return *m_random;
}

TrackingHelper &AppServices::tracking()
{
    if (!m_tracking) {
        ModelLocator &gameModel = model();
        m_tracking = std::make_unique<TrackingHelper>(gameModel, loader());
    }
    return *m_tracking;
}

RatingPrompt &AppServices::ratingPrompt()
{
    if (!m_ratingPrompt) {
        m_ratingDialog = std::make_unique<ConfirmRatingDialog>();
        m_ratingPrompt = std::make_unique<RatingPrompt>(m_platform.dirs(), m_platform.urls(), *m_ratingDialog);
    }
    return *m_ratingPrompt;
}

BackendClients &AppServices::backends()
{
    if (!m_backends) {
        ModelLocator &gameModel = model();
        // A factory set after the first call has no effect, as the clients built here are kept.
        m_backends = m_backendFactory ? m_backendFactory(gameModel, loader())
                                      : std::make_unique<BackendClients>(gameModel, loader());
    }
    return *m_backends;
}

StartupRun &AppServices::startup()
{
    if (!m_startup) {
        ModelLocator &gameModel = model();
        m_startup = std::make_unique<StartupRun>(gameModel, loader(), backends());
    }
    return *m_startup;
}

ViewContext AppServices::viewContext()
{
    // Braces evaluate from left to right, so one call builds every service still missing, the
    // start-up last.
    return ViewContext{m_platform, model(), loader(), tracking(), ratingPrompt(), backends(), startup()};
}
