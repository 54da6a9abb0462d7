/*
 * Takes the typed name through submit(), which obtains the player's uid first, to create(), which
 * sends the request. The answer ends in created() or refused(). Both callbacks are wrapped by
 * whileShown(), so an answer arriving after the screen has left the stack changes nothing here.
 */
#include "CreateGroupView.h"

#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"

CreateGroupView::CreateGroupView(const ViewContext &context, QObject *parent)
    : GroupFormView(context, PLACEHOLDER, parent)
{
}

void CreateGroupView::submit()
{
    const QString name = field()->text();
    if (name.isEmpty() || field()->isEmptyEntry())
        return;
    withUid([this, name] { create(name); });
}

void CreateGroupView::create(const QString &name)
{
    HighscoreGroupHelper *helper = newHelper();
    helper->createNewHighscoreGroup(
        model()->uid(), name,
        whileShown([this, helper](const std::optional<HighscoreGroupRecord> &group) {
            done(helper);
            // An answer without a group opens no screen and leaves the list as it was.
            if (group)
                created(*group);
        }),
        whileShown([this, helper, name](const QString &message, const QString &code) {
            done(helper);
            refused(message, code, name);
        }));
}

void CreateGroupView::created(const HighscoreGroupRecord &group)
{
    // The flag lives on the record in the model's list, which the group selection lists later: back from
    // this group's ranking then goes through the home screen, wherever the ranking was opened from.
    QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
    // The list is a copy, so it must be written back. The flag is set before toMap(), so the
    // pushed data comes from the marked record.
    groups.append(group);
    groups.last().notPopBack = true;
    model()->setHighscoreGroupsList(groups);
    if (navigator())
        navigator()->pushView(QStringLiteral("HighscoreView"), groups.last().toMap());
}

void CreateGroupView::refused(const QString &message, const QString &code, const QString &name)
{
    if (message.isEmpty())
        return;
    showError(message);
    // "Quizfreunde" with the number 42 becomes "Quizfreun42"; a proposal has at most 9 + 3 = 12
    // characters.
    if (code == NAME_TAKEN)
        field()->setText(name.left(PROPOSAL_PREFIX) + QString::number(model()->generateRandomNumber(0, PROPOSAL_MAX_NUMBER)));
}
