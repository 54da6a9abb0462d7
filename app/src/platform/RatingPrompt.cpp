/*
 * Keeps launch and event counts in an ini file and asks for a rating once both are high enough.
 * Each launch or event is stored first and then checked by askIfDue(). The dialog's answer either
 * sets done, which keeps isDue() false from then on, or zeroes both counts.
 */
#include "RatingPrompt.h"

#include "AppDirs.h"
#include "RatingDialog.h"
#include "UrlOpener.h"

#include <QSettings>
#include <QUrl>

RatingPrompt::RatingPrompt(AppDirs &dirs, UrlOpener &urls, RatingDialog &dialog)
    : m_dirs(dirs)
    , m_urls(urls)
    , m_dialog(dialog)
{
}

QString RatingPrompt::countsFile() const
{
    return m_dirs.resolve(QStringLiteral("rating.ini"), true);
}

int RatingPrompt::count(const char *key) const
{
    return QSettings(countsFile(), QSettings::IniFormat).value(QLatin1String(key), 0).toInt();
}

void RatingPrompt::setCount(const char *key, int value) const
{
    QSettings settings(countsFile(), QSettings::IniFormat);
    settings.setValue(QLatin1String(key), value);
}

bool RatingPrompt::isDue() const
{
    // With 3 launches and 4 events nothing is asked; the fifth event makes it due.
    return count("done") == 0 && count("launches") >= LAUNCHES_UNTIL_PROMPT && count("events") >= EVENTS_UNTIL_PROMPT;
}

void RatingPrompt::appLaunched(ViewNavigator *navigator)
{
    setCount("launches", count("launches") + 1);
    askIfDue(navigator);
}

void RatingPrompt::userDidSignificantEvent(ViewNavigator *navigator)
{
    setCount("events", count("events") + 1);
    askIfDue(navigator);
}

void RatingPrompt::askIfDue(ViewNavigator *navigator)
{
    if (!navigator || !isDue())
        return;
    // The answer may come later, so the id is copied; the prompt itself must still exist then.
    const QString appleId = m_ids.apple;
    m_dialog.ask(
        navigator, {TITLE, MESSAGE, RATE_NOW, REMIND_LATER},
        [this, appleId] {
            // Stored before the store page opens, and also when no id is configured.
            setCount("done", 1);
            if (!appleId.isEmpty())
                m_urls.open(QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/id") + appleId));
        },
        [this] {
            setCount("launches", 0);
            setCount("events", 0);
        });
}
