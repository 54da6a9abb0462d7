/*
 * Carries a screen from attach(), which stores its data and builds its children, to leaveStack(),
 * which retires it and stops what still runs. The advertising path starts in
 * checkIfAdMustBeShown(), reads the day's count, then goes through displayAdNow() and buildAd() to
 * closeAd(), which ends in runContinuation(). These steps share m_adLoading, set while the
 * rotation index is being read, m_displayAd, set from building the overlay until it has faded out,
 * and the list of waiting continuations. Database answers pass through whileShown(), so one that
 * comes after the screen has left the stack is dropped together with its continuation.
 */
#include "AbstractView.h"

#include "FrameLayout.h"
#include "TextPage.h"
#include "component/AlertMsg.h"
#include "component/DisplayAd.h"
#include "data/ModelLocator.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/AdPolicy.h"
#include "util/LocalDatabase.h"
#include "util/TrackingHelper.h"
#include "util/PropertyFileLoader.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
const QUrl TEXT_PAGE_SOURCE(QStringLiteral("qrc:/Quiz/qml/component/TextPage.qml"));
}

AbstractView::AbstractView(const ViewContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

AbstractView::~AbstractView() = default;

void AbstractView::setState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void AbstractView::attach(ViewNavigator *navigator, const QVariantMap &data)
{
    m_navigator = navigator;
    m_data = data;
    // Navigator and data are stored first because an override of createChildren() may read both.
    createChildren();
    setState(model()->detectDevice());
}

void AbstractView::leaveStack()
{
    if (m_retired)
        return;
    // Set before anything is stopped or closed, so a whileShown() callback set off by the closing
    // below already finds the screen retired.
    m_retired = true;
    if (m_displayAd)
        m_displayAd->abandon();
    for (ClockTimer *timer : findChildren<ClockTimer *>())
        timer->stop();
    for (Popup *popup : findChildren<Popup *>())
        popup->close();
    retire();
}

void AbstractView::reportGameError()
{
    const QString message = model()->gameError();
    qWarning().noquote() << "game:" << message;
    // Popping may retire this screen, so the message and navigator are read beforehand. The dialog
    // belongs to the view now on top, and its OK callback captures the model instead of this
    // screen.
    ViewNavigator *navigator = m_navigator;
    if (!navigator)
        return;
    navigator->popToFirstView();
    QObject *first = navigator->activeView();
    auto *alert = new AlertMsg(first ? first : navigator);
    alert->setTitle(QStringLiteral("Fehler"));
    alert->setMessage(message);
    ModelLocator *model = this->model();
    alert->setOkCallback([model](AlertMsg *dialog) {
        model->playClickSound();
        dialog->close();
    });
    alert->open(navigator);
}

QVariantMap AbstractView::frameLayout(double screenHeight, double footerHeight, double titleStripHeight) const
{
    return FrameLayout::compute(m_state, model()->dpiFactor(), screenHeight, footerHeight, titleStripHeight)
        .toMap();
}

void AbstractView::onBackButton(QObject *event)
{
    // The event is accepted even on a repeated call, so a second tap during the pop does not fall
    // through to another handler.
    if (event)
        event->setProperty("accepted", true);
    if (m_left)
        return;
    m_left = true;
    model()->playPopSound();
    if (m_navigator)
        m_navigator->popView();
}

void AbstractView::generateViewFromTxt(const QString &text, QQuickItem *container)
{
    QQmlEngine *engine = container ? qmlEngine(container) : nullptr;
    if (!engine) {
        qWarning().noquote() << "text page: the container is no QML item";
        return;
    }
    QQmlComponent component(engine, TEXT_PAGE_SOURCE);
    QObject *page = component.createWithInitialProperties(
        {{QStringLiteral("view"), QVariant::fromValue<QObject *>(this)}, {QStringLiteral("markup"), TextPage::markup(text)}},
        qmlContext(container));
    // The cast gives null both when creation failed and when the root is no visual item. Deleting
    // a null page is harmless, so one branch covers both cases.
    auto *item = qobject_cast<QQuickItem *>(page);
    if (!item) {
        qWarning().noquote() << "text page:" << component.errorString();
        delete page;
        return;
    }
    // Both parents are needed: the QObject parent owns the page and deletes it with the container,
    // the item parent makes it part of the drawn scene.
    item->setParent(container);
    item->setParentItem(container);
}

void AbstractView::openLink(const QString &link)
{
    platform().urls().open(QUrl(link));
}

void AbstractView::onEmailClick(QObject *)
{
    fail(MUST_BE_OVERRIDDEN);
}

void AbstractView::onLinkClick(QObject *)
{
    fail(MUST_BE_OVERRIDDEN);
}

void AbstractView::fail(const QString &message)
{
    qCritical().noquote() << message;
    // There is an engine only when QML knows this object; otherwise the log line is all that
    // happens.
    if (QJSEngine *engine = qjsEngine(this))
        engine->throwError(message);
}

qint64 AbstractView::timeDifference(const QDateTime &earlier, const QDateTime &later)
{
    if (!earlier.isValid() || !later.isValid())
        return -1;
    // For example, 90 s apart is 90000 / 60000 = 1 minute and 59 s is 0. A later time that lies 90
    // s before the earlier one gives -1, the same value as an absent time.
    return (later.toMSecsSinceEpoch() - earlier.toMSecsSinceEpoch()) / 60000; // C++ division cuts towards zero
}

bool AbstractView::advertisingOn() const
{
    return loader()->getValue(QStringLiteral("displayAd")) == QLatin1String("true");
}

void AbstractView::checkIfAdMustBeShown(Continuation continuation)
{
    // m_displayAd is tested besides adVisible because it is already set in the frame before the
    // overlay opens. In these cases the continuation runs before this call returns.
    if (!advertisingOn() || model()->adVisible() || m_displayAd) {
        if (continuation)
            continuation();
        return;
    }
    loader()->database()->loadLastAdDisplayCount(whileShown([this, continuation = std::move(continuation)](int count, const QDateTime &last) {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform().clock().now());
        const bool show = AdPolicy::mayShow(count, timeDifference(last, now), loader()->getValue(QStringLiteral("maxDisplayAd")),
                                            loader()->getValue(QStringLiteral("minDisplayAdTimeDifference")));
        if (show)
            displayAdNow(continuation);
        else if (continuation)
            continuation();
    }));
}

void AbstractView::displayAdNow(Continuation continuation)
{
    if (m_displayAd) {
        // An overlay already shows: the new one counts as closed at once.
        if (continuation)
            continuation();
        return;
    }
    // Queued before the loading test so that overlapping checks lose nothing: the first starts the
    // read, a second one arriving meanwhile only adds its continuation, and closing the single
    // overlay runs both in that order.
    if (continuation)
        m_continuations.push_back(std::move(continuation));
    if (m_adLoading)
        return; // the overlay on its way runs this continuation too once it has closed
    m_adLoading = true;
    loader()->database()->loadAdvertise(whileShown([this] { buildAd(); }));
}

void AbstractView::buildAd()
{
    m_adLoading = false;
    ModelLocator *model = this->model();
    model->setAdDisplayed(true);
    m_displayAd = new DisplayAd(*model, *loader(), platform().clock(), platform().urls(), [this] { onDisplayAdClose(); }, this);
    context().tracking.trackAdDisplay();
    context().tracking.trackSpecificAdDisplayed(
        loader()->getValue(QStringLiteral("advertiseLink[%1]").arg(m_displayAd->currentIndex())));
    platform().clock().nextFrame(m_displayAd, [this, ad = m_displayAd] {
        // The overlay can be closed before its first frame; opening it then would bring back one
        // that is already going.
        if (ad->isClosing())
            return;
        ad->open(m_navigator, true);
        ad->fadeIn();
    });
}

void AbstractView::onActivated()
{
    checkIfAdMustBeShown([this] { addMustNotBeShown(); });
}

void AbstractView::onDisplayAdClose()
{
    closeAd();
}

void AbstractView::closeAd()
{
    DisplayAd *ad = m_displayAd;
    if (!ad) {
        runContinuation();
        return;
    }
    // A second close during the fade is ignored, so the clean-up and the continuations are not
    // started twice.
    if (ad->isClosing())
        return;
    // The pointer is cleared before the continuations run, so that one of them can show a new
    // overlay. Deletion waits for the event loop because the overlay's own fade may still be on
    // the call stack.
    ad->fadeOut([this, ad] {
        if (m_displayAd == ad)
            m_displayAd = nullptr;
        ad->abandon(); // clears adVisible
        ad->close();
        ad->deleteLater();
        model()->setAdVisible(false);
        runContinuation();
    });
}

void AbstractView::runContinuation()
{
    // Taken out first: a continuation may start another check on this screen.
    const std::vector<Continuation> continuations = std::exchange(m_continuations, {});
    for (const Continuation &continuation : continuations)
        continuation();
}
