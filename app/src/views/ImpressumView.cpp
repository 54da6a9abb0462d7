/*
 * Passes the imprint's mail and web addresses to the platform's URL opener, and names
 * impressumText to the base as its text.
 */
#include "ImpressumView.h"

#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QUrl>

ImpressumView::ImpressumView(const ViewContext &context, QObject *parent)
    : TextPageView(context, QStringLiteral("impressumText"), parent)
{
}

void ImpressumView::onEmailClick(const QString &label)
{
    const QString appName = loader()->getValue(QStringLiteral("appName"));
    platform().urls().open(QUrl(QStringLiteral("mailto:") + label + QStringLiteral("?subject=") + appName));
}

void ImpressumView::onMakerClick()
{
    platform().urls().open(QUrl(makerUrl()));
}

QString ImpressumView::makerUrl()
{
    // QStringLiteral needs a literal, so the build must define the macro as a quoted string.
    return QStringLiteral(QUIZ_MAKER_URL);
}
