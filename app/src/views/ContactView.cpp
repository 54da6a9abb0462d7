/*
 * Answers the imprint button; without a navigator only the click sounds.
 */
#include "ContactView.h"

#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"

void ContactView::onImpressum()
{
    model()->playClickSound();
    if (navigator())
        navigator()->pushView(QStringLiteral("ImpressumView"));
}
