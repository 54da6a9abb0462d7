#pragma once

#include "SocialSharing.h"

#include <QVariant>

// The share bar of a ranking. Its text, by the first case that applies:
//   code not empty:        "Bitte die App „<appName>” starten und meiner Gruppe „<title>” per Code „<code>”
//                           beitreten! <deepLinkUri>://data?code=<code>"
//   highscorePlace > -1:   "Ich bin im Spiel „<appName>” auf Platz <place> der Highscore „<title>” <appMarketingUrl>"
//   otherwise:             "Ich spiele gerade „<appName>” <appMarketingUrl>"
// An unset highscorePlace (no number) is not greater than -1.
class SocialSharingHighscore : public SocialSharing
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the share bar belongs to its screen")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QVariant highscorePlace READ highscorePlace WRITE setHighscorePlace NOTIFY highscorePlaceChanged)
public:
    using SocialSharing::SocialSharing;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    QVariant highscorePlace() const { return m_highscorePlace; }
    void setHighscorePlace(const QVariant &place);

signals:
    void titleChanged();
    void codeChanged();
    void highscorePlaceChanged();

protected:
    QString generateShareMessage() const override;

private:
    QString m_title;
    QString m_code;
    QVariant m_highscorePlace;
};
