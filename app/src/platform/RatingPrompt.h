#pragma once

#include <QString>

class AppDirs;
class RatingDialog;
class UrlOpener;
class ViewNavigator;

// The store-rating prompt of the desktop: counts the app's launches and the player's significant events
// in the storage directory and, once both thresholds are met, asks in a dialog. "Jetzt bewerten" opens
// the store page and ends the asking for good; "Später erinnern" starts the counts over.
class RatingPrompt
{
public:
    static constexpr int LAUNCHES_UNTIL_PROMPT = 3;
    static constexpr int EVENTS_UNTIL_PROMPT = 5;
    static inline const QString TITLE = QStringLiteral("App Bewerten");
    static inline const QString MESSAGE =
        QStringLiteral("Wenn Sie diese App mögen, dann würden wir uns freuen wenn Sie eine Bewertung abgeben.");
    static inline const QString RATE_NOW = QStringLiteral("Jetzt bewerten");
    static inline const QString REMIND_LATER = QStringLiteral("Später erinnern");

    struct StoreIds {
        QString android;
        QString apple;
    };

    RatingPrompt(AppDirs &dirs, UrlOpener &urls, RatingDialog &dialog);

    void configure(const StoreIds &ids) { m_ids = ids; }
    // Counts a launch; asks above the screens of navigator when both thresholds are met.
    void appLaunched(ViewNavigator *navigator);
    void userDidSignificantEvent(ViewNavigator *navigator);
    // True when the counts have reached both thresholds and asking has not ended.
    bool isDue() const;

private:
    int count(const char *key) const;
    void setCount(const char *key, int value) const;
    void askIfDue(ViewNavigator *navigator);

    QString countsFile() const;

    AppDirs &m_dirs;
    UrlOpener &m_urls;
    RatingDialog &m_dialog;
    StoreIds m_ids;
};
