/*
 * Reports figures of a start by listening to the window's frames and, when the menu is awaited, to
 * the active home view. m_menuShown records that the home content became visible, m_menuInFrame
 * takes that over as a frame is prepared, and frameSwapped() reports the menu only once the second
 * flag is set. The last line wanted also quits the app.
 */
#include "StartupFigures.h"

#include "platform/Clock.h"
#include "platform/ViewNavigator.h"
#include "util/ImageDecoder.h"
#include "util/PropertyFileLoader.h"
#include "views/HomeView.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTextStream>

StartupFigures::StartupFigures(QQuickWindow &window, ViewNavigator &navigator, const PropertyFileLoader &loader, Clock &clock,
                               QTextStream &out, QuitAfter quitAfter, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_navigator(navigator)
    , m_loader(loader)
    , m_clock(clock)
    , m_out(out)
    , m_quitAfter(quitAfter)
{
    // frameSwapped may come from the render thread; queued delivery runs the slot on this object's
    // thread.
    connect(&window, &QQuickWindow::frameSwapped, this, &StartupFigures::frameSwapped, Qt::QueuedConnection);
    if (quitAfter == QuitAfter::Menu) {
        // afterAnimating comes on this thread before a frame takes the scene's state: a frame that began
        // after the menu became visible is the first to draw it.
        connect(&window, &QQuickWindow::afterAnimating, this, [this] { m_menuInFrame = m_menuShown; });
        connect(&navigator, &ViewNavigator::activeViewChanged, this, &StartupFigures::watchActiveView);
        // Covers a view that is already active, for which no change signal would come.
        watchActiveView();
    }
}

qint64 StartupFigures::peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM:   51200 kB" without its first six characters, trimmed and split at the space,
        // gives 51200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void StartupFigures::watchActiveView()
{
    // The QPointer is null once the old view is destroyed; a view that still exists must no longer
    // trigger the check.
    if (m_watchedView)
        disconnect(m_watchedView, nullptr, this, nullptr);
    auto *home = qobject_cast<HomeView *>(m_navigator.activeView());
    m_watchedView = home;
    if (!home)
        return;
    auto check = [this, home] {
        if (home->innerContentVisible() && !m_menuShown) {
            m_menuShown = true;
            // Asks for another frame, as a scene at rest might not be drawn again and the menu
            // line would never be written.
            m_window.update();
        }
    };
    connect(home, &HomeView::visibilityChanged, this, check);
    // The content may have been visible before the signal was connected.
    check();
}

void StartupFigures::frameSwapped()
{
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        report("first-frame");
        if (m_quitAfter == QuitAfter::FirstFrame) {
            QCoreApplication::quit();
            return;
        }
    }
    // Not an else branch: when the first frame seen already has the menu, both lines are written.
    if (m_quitAfter == QuitAfter::Menu && m_menuInFrame) {
        report("menu");
        QCoreApplication::quit();
    }
}

void StartupFigures::report(const char *what)
{
    // Qt::endl flushes, so the line is out before the app quits.
    m_out << what << " epoch-ms=" << m_clock.now() << " peak-rss-kib=" << peakResidentKib()
          << " decoded-images=" << m_loader.imageDecoder().decodedPaths().size() << Qt::endl;
}
