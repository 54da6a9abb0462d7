#pragma once

#include "HighscoreRows.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ClockFade;
class HighscoreHelper;
class ModelLocator;
class Platform;
class PropertyFileLoader;

// The ranking list of the highscore screen: loads one ranking through its own HighscoreHelper per load
// and then shows exactly one of three things: the rows (faded in over 250 ms on the frame after they
// arrived), the empty panel with emptyMessage, or the error panel. While a load runs none of them shows.
//
// myHighscorePlace is the index of the last row marked self of the ranking shown, -1 when none is and
// after a failed load.
// highscoreAvailable is true once rows are shown and also after a failed load; false after an empty
// answer. A newer load replaces an older one, whose answer is then dropped.
class Highscore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the list belongs to its highscore screen")
    Q_PROPERTY(bool competiton READ competiton WRITE setCompetiton NOTIFY competitonChanged)
    Q_PROPERTY(bool isPlayable READ isPlayable WRITE setIsPlayable NOTIFY isPlayableChanged)
    Q_PROPERTY(bool own READ own WRITE setOwn NOTIFY ownChanged)
    Q_PROPERTY(bool highscoreAvailable READ highscoreAvailable NOTIFY highscoreAvailableChanged)
    Q_PROPERTY(int myHighscorePlace READ myHighscorePlace NOTIFY myHighscorePlaceChanged)
    Q_PROPERTY(HighscoreRows *rows READ rows CONSTANT)
    Q_PROPERTY(bool rowsVisible READ rowsVisible NOTIFY panelsChanged)
    Q_PROPERTY(double rowsOpacity READ rowsOpacity NOTIFY rowsOpacityChanged)
    Q_PROPERTY(bool emptyVisible READ emptyVisible NOTIFY panelsChanged)
    Q_PROPERTY(bool emptyTextVisible READ emptyTextVisible NOTIFY panelsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY emptyMessageChanged)
    Q_PROPERTY(bool errorVisible READ errorVisible NOTIFY panelsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY panelsChanged)
public:
    static constexpr qint64 FADE_IN_MS = 250;

    // model, loader and platform must outlive the list.
    Highscore(ModelLocator &model, PropertyFileLoader &loader, Platform &platform, QObject *parent = nullptr);
    ~Highscore() override;

    bool competiton() const { return m_competiton; }
    void setCompetiton(bool competiton);
    bool isPlayable() const { return m_isPlayable; }
    void setIsPlayable(bool playable);
    bool own() const { return m_own; }
    void setOwn(bool own);

    bool highscoreAvailable() const { return m_highscoreAvailable; }
    int myHighscorePlace() const { return m_myHighscorePlace; }
    HighscoreRows *rows() const { return m_rows; }
    bool rowsVisible() const { return m_rowsVisible; }
    double rowsOpacity() const;
    bool emptyVisible() const { return m_emptyVisible; }
    bool emptyTextVisible() const { return m_emptyTextVisible; }
    QString emptyMessage() const { return m_emptyMessage; }
    bool errorVisible() const { return m_errorVisible; }
    QString errorMessage() const;
    bool loading() const { return m_loading; }

    // The ranking of the group with that id, or of everybody when groupId is invalid (the local table
    // when online ranking is off).
    void loadHighscores(const QVariant &groupId = QVariant());
    void loadOwnHighscores();
    void loadBestGames();
    void loadBestGames7Days();
    void loadBestGames24Hours();
    // Shows rows (a QVariantList of HighscoreEntry, as the helpers hand it on), or the empty panel for an
    // invalid or empty list. local: the rows come from the local table.
    void displayHighscore(const QVariant &rows, bool local = false);
    // The load failed: the error panel.
    void showError();
    // Drops the running load, if any; its answer is not shown.
    void cancel();

signals:
    void competitonChanged();
    void isPlayableChanged();
    void ownChanged();
    void highscoreAvailableChanged();
    void myHighscorePlaceChanged();
    void panelsChanged();
    void rowsOpacityChanged();
    void emptyMessageChanged();

private:
    using Request = std::function<void(HighscoreHelper &helper, std::function<void(const QVariant &)> success,
                                       std::function<void()> error)>;
    void load(bool local, const Request &request);
    void setPanels(bool rows, bool empty, bool error, bool loading);
    void setHighscoreAvailable(bool available);
    void setMyHighscorePlace(int place);
    void setEmptyMessage(const QString &message);
    QString chooseEmptyMessage() const;

    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    Platform &m_platform;
    HighscoreRows *m_rows;
    ClockFade *m_fade;
    HighscoreHelper *m_helper = nullptr;
    quint64 m_request = 0;
    bool m_competiton = false;
    bool m_isPlayable = false;
    bool m_own = false;
    bool m_highscoreAvailable = false;
    int m_myHighscorePlace = -1;
    bool m_rowsVisible = false;
    bool m_emptyVisible = false;
    bool m_emptyTextVisible = false;
    bool m_errorVisible = false;
    bool m_loading = false;
    QString m_emptyMessage;
};
