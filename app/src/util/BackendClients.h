#pragma once

#include <QString>

#include <functional>

class ModelLocator;
class PropertyFileLoader;

// Starts the back-end requests that screens make, each on a client of its own that goes when it has
// answered, with success or with an error. The app's services own one; a test substitutes a subclass
// when it builds its services.
class BackendClients
{
public:
    // model and loader must outlive the clients.
    BackendClients(ModelLocator &model, PropertyFileLoader &loader)
        : m_model(model)
        , m_loader(loader)
    {
    }
    virtual ~BackendClients() = default;
    // Asks for a new player id; ready gets a verified uid, failed runs when the request failed.
    virtual void fetchUid(std::function<void(const QString &uid)> ready, std::function<void()> failed);
    // Refreshes the model's list of highscore groups of the player; the answer is not reported.
    virtual void loadHighscoreGroups(const QString &uid);

private:
    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
};
