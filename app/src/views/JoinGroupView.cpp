/*
 * A submitted code goes through withUid to join, and only the success callback leads on to joined,
 * which updates the model before it navigates.
 */
#include "JoinGroupView.h"

#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"

JoinGroupView::JoinGroupView(const ViewContext &context, QObject *parent)
    : GroupFormView(context, PLACEHOLDER, parent)
{
}

void JoinGroupView::createChildren()
{
    // Without a "code" entry this is an empty string, and the field keeps its present text.
    const QString code = data().value(QStringLiteral("code")).toString();
    if (!code.isEmpty())
        field()->setText(code);
}

void JoinGroupView::submit()
{
    // The text is captured by value when submit runs, so later edits to the field do not change
    // the code that is sent.
    withUid([this, code = field()->text()] { join(code); });
}

void JoinGroupView::join(const QString &code)
{
    HighscoreGroupHelper *helper = newHelper();
    helper->joinHighscoreGroup(
        model()->uid(), code,
        whileShown([this, helper](const HighscoreGroupRecord &group) {
            done(helper);
            joined(group);
        }),
        whileShown([this, helper] {
            done(helper);
            showError(JOIN_FAILED);
        }));
}

void JoinGroupView::joined(const HighscoreGroupRecord &group)
{
    // This is a local copy; the new group reaches the model only through the setter below.
    QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
    groups.append(group);
    model()->setHighscoreGroupsList(groups);
    ViewNavigator *navigator = this->navigator();
    if (!navigator)
        return;
    // This screen leaves the stack here; only the navigator is used from now on.
    navigator->popToFirstView();
    navigator->pushView(QStringLiteral("HighscoreView"), group.toMap());
}
