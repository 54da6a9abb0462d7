/*
 * Words the share text of a ranking from a title, a group code and a place. The setters store a
 * value and signal only when it differs; generateShareMessage() reads the fields afresh at each
 * call, so they may be set in any order as long as that happens before a share control is used.
 */
#include "SocialSharingHighscore.h"

void SocialSharingHighscore::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void SocialSharingHighscore::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void SocialSharingHighscore::setHighscorePlace(const QVariant &place)
{
    if (m_highscorePlace == place)
        return;
    m_highscorePlace = place;
    emit highscorePlaceChanged();
}

QString SocialSharingHighscore::generateShareMessage() const
{
    const QString appName = setting("appName");
    if (!m_code.isEmpty())
        return QStringLiteral("Bitte die App „") + appName + QStringLiteral("” starten und meiner Gruppe „") + m_title
            + QStringLiteral("” per Code „") + m_code + QStringLiteral("” beitreten! ") + setting("deepLinkUri")
            + QStringLiteral("://data?code=") + m_code;
    // An unset place does not convert, so isNumber stays false. A place of 0 still gets the
    // ranking text.
    bool isNumber = false;
    const int place = m_highscorePlace.toInt(&isNumber);
    if (isNumber && place > -1)
        return QStringLiteral("Ich bin im Spiel „") + appName + QStringLiteral("” auf Platz ") + QString::number(place)
            + QStringLiteral(" der Highscore „") + m_title + QStringLiteral("” ") + setting("appMarketingUrl");
    return QStringLiteral("Ich spiele gerade „") + appName + QStringLiteral("” ") + setting("appMarketingUrl");
}
