/*
 * Reads the page file named by a property into one string of HTML, from which both the plain words
 * and the list of links are worked out on request. The links come from Qt's own parse of that
 * HTML, so their offsets count characters of the document and not of the markup. A tapped target
 * comes back through onPageLink, which picks mail or web and hands the platform a QUrl to open.
 */
#include "TextPageView.h"

#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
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
    // An empty property value ends here before any file is opened.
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

QVariantList TextPageView::linksOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QVariantList links;
    QString target;
    int start = 0;
    int end = 0;
    // Ends the run [start, end) and adds it if it is a link. Plain text arrives here with an empty
    // target and adds nothing. Only the label is simplified; start and end stay raw positions.
    const auto close = [&] {
        const QString label = document.toPlainText().mid(start, end - start).simplified();
        if (!target.isEmpty() && !label.isEmpty())
            links.append(QVariantMap{{QStringLiteral("text"), label}, {QStringLiteral("target"), target},
                                     {QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
        target.clear();
    };
    // A link is a run of characters with one href; the run may span fragments of other formats (bold
    // inside a link). A link over a paragraph's end counts as one per paragraph.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            const int from = fragment.position();
            // A link "ab" followed by a bold "cd" gives fragments at 0 and 2 with one href, so end
            // moves from 2 to 4 and one link "abcd" results. Between two paragraphs the separator
            // takes a position, so from == end fails there.
            if (href == target && from == end) {
                end = from + fragment.length();
                continue;
            }
            close();
            target = href;
            start = from;
            end = from + fragment.length();
        }
    }
    // No fragment follows the last run to end it, so a link at the very end of the page is added
    // here.
    close();
    return links;
}

void TextPageView::onPageLink(const QString &target)
{
    static const QString mailto = QStringLiteral("mailto:");
    if (target.startsWith(mailto))
        onEmailClick(target.mid(mailto.size()));
    else
        onLinkClick(target);
}
