#include "TextPageView.h"

#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QFile>
#include <QTextDocumentFragment>
#include <QUrl>

TextPageView::TextPageView(const ViewContext &context, QString pageProperty, QObject *parent)
    : AbstractView(context, parent)
    , m_pageProperty(std::move(pageProperty))
{
}

void TextPageView::createChildren()
{
    const PropertyFileLoader *loader = this->loader();
    const QString relative = loader->getValue(m_pageProperty);
    QFile file(loader->resolvePath(relative));
    if (!relative.isEmpty() && file.open(QIODevice::ReadOnly))
        m_pageText = QString::fromUtf8(file.readAll());
}

QString TextPageView::pageWords() const
{
    return QTextDocumentFragment::fromHtml(m_pageText).toPlainText().simplified();
}

QUrl TextPageView::webAddress(const QString &label)
{
    return QUrl(label.contains(QLatin1String("http")) ? label : QStringLiteral("http://") + label);
}

void TextPageView::onLinkClick(const QString &label)
{
    platform().urls().open(webAddress(label));
}

void TextPageView::onEmailClick(const QString &label)
{
    platform().urls().open(QUrl(QStringLiteral("mailto:") + label));
}
