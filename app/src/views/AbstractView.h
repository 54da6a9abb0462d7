#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

#include "ViewContext.h"
#include "platform/Screen.h"

class DisplayAd;
class QQuickItem;
class ViewNavigator;

// The base of every screen. A screen is built by the navigator from its name and data, takes the layout
// state "phone" or "tablet" of the device class once built, and keeps no state beyond what it shows.
// It gives every screen the same frame (header, content, footer; there is no action bar), the back step,
// text pages, and the hooks of the advertising policy.
class AbstractView : public QObject, public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE(<QQuickItem>)
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap data READ data CONSTANT)
public:
    using Continuation = std::function<void()>;
    static inline const QString MUST_BE_OVERRIDDEN = QStringLiteral("must be overriden!");

    // The services in context must outlive the screen.
    explicit AbstractView(const ViewContext &context, QObject *parent = nullptr);
    ~AbstractView() override;

    QString state() const { return m_state; }
    void setState(const QString &state);
    QVariantMap data() const { return m_data; }
    ViewNavigator *navigator() const { return m_navigator; }
    // The services the screen was built with; its dialogs and components reach them through it.
    const ViewContext &context() const { return m_context; }
    Platform &platform() const { return m_context.platform; }
    ModelLocator *model() const { return &m_context.model; }
    PropertyFileLoader *loader() const { return &m_context.loader; }

    QObject *screenObject() override { return this; }
    // Called by the navigator right after building the screen.
    void attach(ViewNavigator *navigator, const QVariantMap &data) override;
    // The screen has become the top of the stack and is drawn.
    void viewShown() override {}
    // Called by the navigator when the screen leaves the stack: stops the screen's timers, closes its
    // pop-ups and runs retire(). From then on callbacks wrapped by whileShown() no longer reach it.
    void leaveStack() override;

    // The frame for a screen of the given height in this screen's layout state: headerHeight, contentY,
    // contentHeight, footerY. footerHeight 0 means no footer, titleStripHeight 0 no title strip.
    Q_INVOKABLE QVariantMap frameLayout(double screenHeight, double footerHeight = 0, double titleStripHeight = 0) const;

    // The back step: plays the pop sound, marks the tap (event.accepted) so no other handler takes it,
    // and pops this screen. Only the first call pops; later calls for the same screen do nothing.
    Q_INVOKABLE void onBackButton(QObject *event = nullptr) override;

    // Appends a text page built from text (the HTML subset of TextPage) to container: full width, line
    // height 24, not editable; its links open outside the app.
    Q_INVOKABLE void generateViewFromTxt(const QString &text, QQuickItem *container);
    // Opens a link of a text page in the browser or mail program.
    Q_INVOKABLE void openLink(const QString &link);
    // Hooks for a button labelled with an e-mail or web address. The base versions fail: they log
    // MUST_BE_OVERRIDDEN and, when called from QML, throw it as an error.
    Q_INVOKABLE virtual void onEmailClick(QObject *event = nullptr);
    Q_INVOKABLE virtual void onLinkClick(QObject *event = nullptr);

    // Whole minutes from earlier to later, cut towards zero; -1 when either time is invalid (absent).
    Q_INVOKABLE static qint64 timeDifference(const QDateTime &earlier, const QDateTime &later);

    // --- advertising ---
    // Asks the local database for today's count and shows an advertising overlay when the limits allow
    // one (AdPolicy), running continuation once it has faded out; otherwise runs it when the answer
    // comes, and at once while displayAd is not "true" or an overlay is shown. Each check keeps its own
    // continuation, which runs once, unless the screen leaves the stack before it is due; checks that
    // overlap show one overlay, and each continuation runs once it has closed.
    void checkIfAdMustBeShown(Continuation continuation);
    // Shows the overlay unconditionally (after the rotation index has been read) and runs continuation
    // once it has been closed and has faded out; at once when an overlay already shows. While an overlay
    // is on its way, it shows only that one and runs continuation too when it has closed.
    void displayAdNow(Continuation continuation);
    // The app came back to the foreground while this screen was on top (and the database was requested).
    virtual void onActivated();
    // What runs after the advertising check of onActivated; nothing in the base.
    virtual void addMustNotBeShown() {}
    // The overlay's close control.
    Q_INVOKABLE void onDisplayAdClose();
    // Fades the overlay out, removes it, clears the model's adVisible and then runs the waiting
    // continuations, each once. Without an overlay it runs them at once.
    virtual void closeAd();

signals:
    void stateChanged();

protected:
    // Builds what the screen shows from its data; runs before the layout state is taken.
    virtual void createChildren() {}
    // The screen has left the stack; its timers are stopped and its pop-ups closed. It may still be drawn
    // while it fades out, but must not act any more.
    virtual void retire() {}
    // fn wrapped so that it runs only while this screen exists and has not left the stack: for callbacks
    // handed to what outlives the screen (the model's count-up, database answers, service replies).
    template<class F>
    auto whileShown(F fn) const
    {
        return [self = QPointer<const AbstractView>(this), fn = std::move(fn)](auto &&...args) {
            if (self && !self->m_retired)
                fn(std::forward<decltype(args)>(args)...);
        };
    }
    // The game could not be drawn (gameError of the model names why): the player is taken back to the
    // first screen and reads the reason in a message dialog there. No game screen is pushed.
    void reportGameError();
    // True once the back step has popped this screen.
    bool hasLeft() const { return m_left; }

private:
    bool advertisingOn() const;
    // The rotation index has been read: builds the overlay, records the display and shows it next frame.
    void buildAd();
    void runContinuation();
    void fail(const QString &message);

    ViewContext m_context;
    ViewNavigator *m_navigator = nullptr;
    QVariantMap m_data;
    QString m_state;
    bool m_left = false;
    bool m_retired = false;
    // The advertising overlay on this screen, if any, whether one is on its way (its rotation index being
    // read), and what to run once it is closed.
    DisplayAd *m_displayAd = nullptr;
    bool m_adLoading = false;
    std::vector<Continuation> m_continuations;
};
