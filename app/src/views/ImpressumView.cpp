#include "ImpressumView.h"

#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QUrl>

ImpressumView::ImpressumView(QObject *parent)
    : TextPageView(QStringLiteral("impressumText"), parent)
{
}

void ImpressumView::onEmailClick(const QString &label)
{
    const QString appName = PropertyFileLoader::getInstance()->getValue(QStringLiteral("appName"));
    Platform::urls().open(QUrl(QStringLiteral("mailto:") + label + QStringLiteral("?subject=") + appName));
}

void ImpressumView::onMakerClick()
{
    Platform::urls().open(QUrl(makerUrl()));
}

QString ImpressumView::makerUrl()
{
    return QStringLiteral(QUIZ_MAKER_URL);
}
