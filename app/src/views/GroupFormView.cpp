/*
 * Carries a form's button press to the subclass's submit and supplies what that needs: a request
 * client, an error dialog and a uid. withUid parks the send action in m_afterUid while a fetch
 * runs; the fetch's outcome either runs it or drops it and shows the error.
 */
#include "GroupFormView.h"

#include "component/AlertMsg.h"
#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "util/BackendClients.h"
#include "util/HighscoreGroupHelper.h"

#include <utility>

GroupFormView::GroupFormView(const ViewContext &context, const QString &placeholder, QObject *parent)
    : AbstractView(context, parent)
    , m_field(new OrvoInput(this))
{
    m_field->setPlaceholder(placeholder);
}

void GroupFormView::onSubmit(QObject *event)
{
    if (event)
        event->setProperty("accepted", true);
    model()->playClickSound();
    submit();
}

HighscoreGroupHelper *GroupFormView::newHelper()
{
    return new HighscoreGroupHelper(*model(), *loader(), this);
}

void GroupFormView::done(HighscoreGroupHelper *helper)
{
    // Deferred deletion lets a helper be released from within its own answer callback.
    helper->deleteLater();
}

void GroupFormView::showError(const QString &message)
{
    auto *dialog = new AlertMsg(this);
    dialog->setTitle(ERROR_TITLE);
    dialog->setMessage(message);
    dialog->setOkCallback([model = model()](AlertMsg *msg) {
        model->playClickSound();
        msg->close();
    });
    dialog->open(navigator());
}

void GroupFormView::withUid(std::function<void()> send)
{
    if (!model()->uid().isEmpty()) {
        send();
        return;
    }
    // Replaces an action still waiting from an earlier press, so two presses during one fetch lead
    // to one send.
    m_afterUid = std::move(send);
    if (m_fetchingUid)
        return;
    m_fetchingUid = true;
    const auto ready = whileShown([this] {
        m_fetchingUid = false;
        // Empties m_afterUid before running the action, so an action that calls withUid again can
        // store a new one without it being lost.
        if (const auto pending = std::exchange(m_afterUid, {}))
            pending();
    });
    const auto failed = whileShown([this] {
        m_fetchingUid = false;
        m_afterUid = {};
        showError(NO_CONNECTION);
    });
    // The uid is the installation's, whether or not the screen is still there to use it.
    context().backends.fetchUidIntoModel(ready, failed);
}
