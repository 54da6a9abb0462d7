/*
 * Splits a hint into shown text and link target, and runs the panel that presents both. The
 * setters only store and signal; showButtons() picks button or plain text from the label and link
 * it finds, so both must be set before it.
 */
#include "WrongPointer.h"

#include "platform/ClockFade.h"
#include "platform/UrlOpener.h"

#include <QRegularExpression>
#include <QUrl>

WrongPointer::Hint WrongPointer::parseHint(const QString &hint)
{
    // The quotes are optional and the target ends at a quote, a blank or a closing bracket.
    static const QRegularExpression href(QStringLiteral("href=['\"]?([^'\" >]+)"));
    // The lazy group stops at the nearest closing tag, so two anchors in one hint are reduced
    // separately.
    static const QRegularExpression anchor(QStringLiteral("<a[^>]*>(.*?)</a>"));
    const QRegularExpressionMatch match = href.match(hint);
    if (!match.hasMatch())
        return {hint, QString()};
    QString shown = hint;
    shown.replace(anchor, QStringLiteral("\\1"));
    return {shown, match.captured(1)};
}

WrongPointer::WrongPointer(UrlOpener &urls, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_urls(urls)
    , m_slide(new ClockFade(clock, 0, this))
{
    connect(m_slide, &ClockFade::opacityChanged, this, &WrongPointer::slideProgressChanged);
}

double WrongPointer::slideProgress() const
{
    return m_slide->opacity();
}

void WrongPointer::setHintButtonLabel(const QString &label)
{
    if (m_hintButtonLabel == label)
        return;
    m_hintButtonLabel = label;
    emit changed();
}

void WrongPointer::setLink(const QString &link)
{
    if (m_link == link)
        return;
    m_link = link;
    emit changed();
}

void WrongPointer::setNextButtonLabel(const QString &label)
{
    if (m_nextButtonLabel == label)
        return;
    m_nextButtonLabel = label;
    emit changed();
}

void WrongPointer::showButtons()
{
    if (!m_hintButtonLabel.isEmpty()) {
        m_hintButtonIncludeInLayout = !m_link.isEmpty();
        m_hintLabelIncludeInLayout = m_link.isEmpty();
    }
    // Read before the flag is set: only the first call starts the slide, later ones just refresh
    // the layout.
    const bool slidIn = m_nextButtonVisible;
    m_nextButtonVisible = true;
    emit changed();
    if (!slidIn)
        m_slide->start(0, 1, SLIDE_MS);
}

void WrongPointer::onHintButton()
{
    // Only web addresses leave the app from a hint.
    const QUrl url(m_link);
    // QUrl lower-cases the scheme, so HTTP passes too. An empty link is not valid and the tap does
    // nothing.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        m_urls.open(url);
}
