/*
 * Works through a list of stored scores with one HTTP request at a time. sendAll() loads the list
 * into m_pending and sendNext() posts its first entry; the reply leads either to forget(), which
 * deletes that entry and goes back to sendNext(), or to finish(), which reports m_saved. The entry
 * under way stays first in m_pending until forget() takes it, so requests must not overlap.
 */
#include "UnsentScoreSender.h"

#include "HighscoreAnswer.h"
#include "HighscoreHelper.h"
#include "data/ModelLocator.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcUnsent, "quiz.unsent")
}

UnsentScoreSender::UnsentScoreSender(ModelLocator &model, PropertyFileLoader &loader, QObject *parent)
    : ServiceClient(model, loader, parent)
    , m_queue(loader)
{
}

void UnsentScoreSender::sendAll(std::function<void(int saved)> done)
{
    m_done = std::move(done);
    m_saved = 0;
    if (model()->uid().isEmpty()) {
        answerLater(std::function<void()>([this] { finish(); }));
        return;
    }
    // The queue's statement can end after this object is gone; the guarded pointer makes the
    // callback do nothing then.
    QPointer<UnsentScoreSender> self(this);
    m_queue.loadQueued([self](const QList<UnsentScore> &scores) {
        if (!self)
            return;
        self->m_pending = scores;
        self->sendNext();
    });
}

void UnsentScoreSender::sendNext()
{
    if (m_pending.isEmpty()) {
        finish();
        return;
    }
    const UnsentScore &score = m_pending.first();
    post(address(QStringLiteral("highscoreurl")),
         HighscoreHelper::submissionForm(score.points, model()->uid(), score.name, score.email, score.group()),
         [this](const QByteArray &body) { onAnswer(body); }, [this] { onFailure(); },
         HighscoreHelper::submissionHeaders(score.submissionKey));
}

void UnsentScoreSender::onAnswer(const QByteArray &body)
{
    const std::optional<HighscoreAnswer> answer = body.isEmpty() ? std::nullopt : HighscoreAnswer::parse(body);
    if (!answer) {
        finish();
        return;
    }
    if (!answer->nameUnique) {
        forget("the name is taken");
        return;
    }
    if (answer->inxmailStatus == false) {
        forget("the address is refused");
        return;
    }
    ++m_saved;
    forget(nullptr);
}

void UnsentScoreSender::onFailure()
{
    const int status = http()->lastStatus();
    // A 404 drops the score, while 429 and 503 keep it, since a later attempt may succeed.
    if (status >= 400 && status < 500 && status != 429) {
        const QByteArray reason = "refused with HTTP status " + QByteArray::number(status);
        forget(reason.constData());
        return;
    }
    finish();
}

void UnsentScoreSender::forget(const char *reason)
{
    if (reason)
        qCWarning(lcUnsent, "unsent score dropped: %s", reason);
    // The entry leaves m_pending before its row is deleted, and the result of the deletion is not
    // looked at, so a failed deletion does not make this run send the same entry again.
    const QString key = m_pending.takeFirst().submissionKey;
    QPointer<UnsentScoreSender> self(this);
    m_queue.removeQueued(key, [self](bool) {
        if (self)
            self->sendNext();
    });
}

void UnsentScoreSender::finish()
{
    m_pending.clear();
    // m_done is cleared before the call, so a second finish() finds nothing to call.
    if (auto done = std::exchange(m_done, nullptr))
        done(m_saved);
}
