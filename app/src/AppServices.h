#pragma once

#include "views/ViewContext.h"

#include <functional>
#include <memory>

class BackendClients;
class ConfirmRatingDialog;
class GameRecords;
class ModelLocator;
class Platform;
class PropertyFileLoader;
class RandomSource;
class RatingPrompt;
class StartupRun;
class TrackingHelper;

// The app's services, built in one place and handed to whoever uses them. main builds one set; a test
// builds a fresh set of its own. Each service is built on its first use, after what it depends on:
// the property loader (with the local database's connection), the game model, the tracking (which
// reads the model; the model reaches it through GameRecords), the rating prompt, the back-end
// clients and the run's start-up. While a set exists, ModelLocator::getInstance() and
// PropertyFileLoader::getInstance() forward to it (for QML); only one set may exist at a time.
class AppServices
{
public:
    // The platform must outlive the services.
    explicit AppServices(Platform &platform);
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    Platform &platform() { return m_platform; }
    // The loader built later holds its image loads until released (PropertyFileLoader::releaseImages):
    // the app starts them once its window shows the start-up image. Call before the loader's first use.
    void holdImages() { m_holdImages = true; }
    PropertyFileLoader &loader();
    ModelLocator &model();
    // The game's random source; tests seed it.
    RandomSource &random();
    TrackingHelper &tracking();
    RatingPrompt &ratingPrompt();
    BackendClients &backends();
    // The run's start-up (content update, database, catalogue, player id), which home screens follow.
    StartupRun &startup();
    // How the back-end clients are built on their first use; tests substitute their own before a
    // screen has used them.
    using BackendFactory = std::function<std::unique_ptr<BackendClients>(ModelLocator &, PropertyFileLoader &)>;
    void setBackendFactory(BackendFactory factory) { m_backendFactory = std::move(factory); }

    // What screens get at construction.
    ViewContext viewContext();

private:
    class Records;

    Platform &m_platform;
    std::unique_ptr<PropertyFileLoader> m_loader;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<ModelLocator> m_model;
    std::unique_ptr<TrackingHelper> m_tracking;
    std::unique_ptr<ConfirmRatingDialog> m_ratingDialog;
    std::unique_ptr<RatingPrompt> m_ratingPrompt;
    BackendFactory m_backendFactory;
    bool m_holdImages = false;
    std::unique_ptr<BackendClients> m_backends;
    std::unique_ptr<StartupRun> m_startup;
};
