/*
 * Fills a ConfirmMsg with the rating question and turns its two buttons into the accepted and
 * declined callbacks, either of which may be empty.
 */
#include "ConfirmRatingDialog.h"

#include "ConfirmMsg.h"

void ConfirmRatingDialog::ask(ViewNavigator *navigator, const Question &question, std::function<void()> accepted,
                              std::function<void()> declined)
{
    auto *dialog = new ConfirmMsg;
    dialog->setTitle(question.title);
    dialog->setMessage(question.message);
    dialog->setOkLabel(question.acceptLabel);
    dialog->setCancelLabel(question.declineLabel);
    dialog->setOkCallback([accepted = std::move(accepted)](ConfirmMsg *shown) {
        // close() only schedules the deletion, so this lambda and the accepted it captured survive
        // until accepted has returned.
        shown->close();
        if (accepted)
            accepted();
    });
    dialog->setCancelCallback([declined = std::move(declined)](ConfirmMsg *shown) {
        shown->close();
        if (declined)
            declined();
    });
    dialog->open(navigator);
}
