#pragma once

#include "ServiceClient.h"
#include "UnsentScores.h"

#include <QList>

#include <functional>

// Sends the queue of unsent scores (UnsentScores) to the highscore service with the model's uid, oldest
// first, one at a time, each with its submission key, so that a score the back end saved before (its
// answer lost on the way) is not counted again. What becomes of a score:
//
// | answer                                   | the score                | the queue        |
// |------------------------------------------|--------------------------|------------------|
// | JSON with nameUnique true, otherwise     | saved: removed           | next score       |
// | JSON with nameUnique false (name taken)  | dropped, one log line    | next score       |
// | JSON with inxmailStatus false (address)  | dropped, one log line    | next score       |
// | 4xx other than 429 (refused)             | dropped, one log line    | next score       |
// | no connection, 429, 5xx, not JSON, empty | kept for a later start   | stops            |
//
// No screen and no dialog is shown. Destroying the sender ends the run silently (the score under way is
// kept).
class UnsentScoreSender : public ServiceClient
{
    Q_OBJECT
public:
    // model and loader must outlive the sender.
    UnsentScoreSender(ModelLocator &model, PropertyFileLoader &loader, QObject *parent = nullptr);

    // Sends the queue once; done (when set) is called once with the number of scores saved, when the
    // queue is through or a score is kept. Without a uid in the model nothing is sent and done gets 0.
    void sendAll(std::function<void(int saved)> done = {});

private:
    void sendNext();
    void onAnswer(const QByteArray &body);
    void onFailure();
    // Removes the score under way from the queue (logging why, when reason is set), then sends the next.
    void forget(const char *reason);
    void finish();

    UnsentScores m_queue;
    QList<UnsentScore> m_pending;
    std::function<void(int saved)> m_done;
    int m_saved = 0;
};
