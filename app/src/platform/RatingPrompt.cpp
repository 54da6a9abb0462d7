#include "RatingPrompt.h"

#include "Platform.h"
#include "component/ConfirmMsg.h"

#include <QSettings>
#include <QUrl>

namespace {
QString countsFile()
{
    return Platform::dirs().resolve(QStringLiteral("rating.ini"), true);
}
} // namespace

RatingPrompt &RatingPrompt::instance()
{
    static RatingPrompt prompt;
    return prompt;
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
    auto *dialog = new ConfirmMsg;
    dialog->setTitle(TITLE);
    dialog->setMessage(MESSAGE);
    dialog->setOkLabel(RATE_NOW);
    dialog->setCancelLabel(REMIND_LATER);
    const QString appleId = m_ids.apple;
    dialog->setOkCallback([this, appleId](ConfirmMsg *shown) {
        shown->close();
        setCount("done", 1);
        if (!appleId.isEmpty())
            Platform::urls().open(QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/id") + appleId));
    });
    dialog->setCancelCallback([this](ConfirmMsg *shown) {
        shown->close();
        setCount("launches", 0);
        setCount("events", 0);
    });
    dialog->open(navigator);
}
