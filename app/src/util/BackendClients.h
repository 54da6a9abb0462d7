#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class ModelLocator;
class PropertyFileLoader;
class UnsentScoreSender;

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
    // Ends a send of the unsent scores that still runs (the score under way stays queued).
    virtual ~BackendClients();
    // Asks for a new player id; ready gets a verified uid, failed runs when the request failed.
    virtual void fetchUid(std::function<void(const QString &uid)> ready, std::function<void()> failed);
    // Asks for a new player id (fetchUid) and keeps it in the model; ready runs once the model holds it,
    // failed when the request failed.
    void fetchUidIntoModel(std::function<void()> ready, std::function<void()> failed);
    // Refreshes the model's list of highscore groups of the player; the answer is not reported.
    virtual void loadHighscoreGroups(const QString &uid);
    // Sends the queue of unsent scores with the model's uid (UnsentScoreSender); done, when set, gets
    // the number saved. A call while a send runs starts none and gets -1 at once.
    virtual void sendUnsentScores(std::function<void(int saved)> done = {});

private:
    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    QPointer<UnsentScoreSender> m_unsentSender;
};
