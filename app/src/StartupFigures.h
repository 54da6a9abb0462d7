#pragma once

#include <QObject>
#include <QPointer>

class Clock;
class PropertyFileLoader;
class QQuickWindow;
class QTextStream;
class ViewNavigator;

// Figures of one start for the start-up benchmark. Writes one line when the window has drawn its first
// frame and, when asked to wait for the menu, one when it has drawn the first frame with the home menu
// shown (behind the start-up image, which stays for its fixed minimum time); then quits the app:
//   first-frame epoch-ms=<wall clock> peak-rss-kib=<peak resident memory so far> decoded-images=<n>
//   menu epoch-ms=<wall clock> peak-rss-kib=<peak resident memory so far> decoded-images=<n>
// The peak is -1 where the system does not report it; n counts the property loader's decodes so far.
class StartupFigures : public QObject
{
    Q_OBJECT
public:
    enum class QuitAfter { FirstFrame, Menu };
    // window, navigator, loader, clock and out must outlive the figures.
    StartupFigures(QQuickWindow &window, ViewNavigator &navigator, const PropertyFileLoader &loader, Clock &clock,
                   QTextStream &out, QuitAfter quitAfter, QObject *parent = nullptr);

    // The process's peak resident memory in KiB (VmHWM of /proc/self/status); -1 when unknown.
    static qint64 peakResidentKib();

private:
    void frameSwapped();
    void watchActiveView();
    void report(const char *what);

    QQuickWindow &m_window;
    ViewNavigator &m_navigator;
    const PropertyFileLoader &m_loader;
    Clock &m_clock;
    QTextStream &m_out;
    QuitAfter m_quitAfter;
    bool m_firstFrameSeen = false;
    bool m_menuShown = false;
    bool m_menuInFrame = false;
    QPointer<QObject> m_watchedView;
};
