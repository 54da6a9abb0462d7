/*
 * Runs a form with one field: onSubmit hands over to the subclass's submit, which can take a
 * request client from newHelper, return it through done and report a refusal with showError.
 */
#include "GroupFormView.h"

#include "component/AlertMsg.h"
#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "util/HighscoreGroupHelper.h"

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
    // Deletion waits for the event loop, so this can be called from within a callback the helper
    // is still running.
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
