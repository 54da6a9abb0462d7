#include "AppServices.h"

#include "component/ConfirmRatingDialog.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/RatingPrompt.h"
#include "util/BackendClients.h"
#include "util/PropertyFileLoader.h"
#include "util/TrackingHelper.h"

// The model's usage records, made by the tracking.
class AppServices::Records : public GameRecords
{
public:
    void trackNewGame() override { TrackingHelper::trackNewGame(); }
    void send() override { TrackingHelper::send(); }
};

AppServices::AppServices()
{
    ModelLocator::setInstanceSource([this] { return &model(); });
    PropertyFileLoader::setInstanceSource([this] { return &loader(); });
}

AppServices::~AppServices()
{
    ModelLocator::setInstanceSource({});
    PropertyFileLoader::setInstanceSource({});
    // The model and the screens' helpers use the loader: it goes last.
    m_ratingPrompt.reset();
    m_model.reset();
    m_records.reset();
    m_backends.reset();
    m_loader.reset();
}

PropertyFileLoader &AppServices::loader()
{
    if (!m_loader)
        m_loader = std::make_unique<PropertyFileLoader>(true);
    return *m_loader;
}

ModelLocator &AppServices::model()
{
    if (!m_model) {
        PropertyFileLoader &config = loader();
        m_records = std::make_unique<Records>();
        m_model = std::make_unique<ModelLocator>(config, *m_records);
    }
    return *m_model;
}

RatingPrompt &AppServices::ratingPrompt()
{
    if (!m_ratingPrompt) {
        m_ratingDialog = std::make_unique<ConfirmRatingDialog>();
        m_ratingPrompt = std::make_unique<RatingPrompt>(Platform::dirs(), Platform::urls(), *m_ratingDialog);
    }
    return *m_ratingPrompt;
}

BackendClients &AppServices::backends()
{
    if (!m_backends)
        m_backends = std::make_unique<BackendClients>();
    return *m_backends;
}

void AppServices::setBackends(std::unique_ptr<BackendClients> backends)
{
    m_backends = std::move(backends);
}

ViewContext AppServices::viewContext()
{
    return ViewContext{model(), loader(), ratingPrompt(), backends()};
}
