/*
 * Turns one rating question into a dialog built for it alone, whose two buttons close it and then
 * run the matching answer function.
 */
#include "ConfirmRatingDialog.h"

#include "ConfirmMsg.h"
#include "platform/ViewNavigator.h"

void ConfirmRatingDialog::ask(ViewNavigator *navigator, const Question &question, std::function<void()> accepted,
                              std::function<void()> declined)
{
    // Owned by the navigator, so a question still open when the navigator goes goes with it.
    auto *dialog = new ConfirmMsg(navigator);
    dialog->setTitle(question.title);
    dialog->setMessage(question.message);
    dialog->setOkLabel(question.acceptLabel);
    dialog->setCancelLabel(question.declineLabel);
    dialog->setOkCallback([accepted = std::move(accepted)](ConfirmMsg *shown) {
        // Closed here because the dialog does not close itself on a button; an empty answer
        // function is skipped, as calling it would throw.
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
