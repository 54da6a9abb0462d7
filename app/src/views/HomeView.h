#pragma once

#include "AbstractView.h"

// The first screen: the quiz's title and its menu.
class HomeView : public AbstractView
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
public:
    using AbstractView::AbstractView;

    QString title() const;
    QString subtitle() const;
    // Opens the local database and reads the question catalogue once the screen shows; from then on the
    // app's activation reaches screens.
    void viewShown() override;

    // The gear: click sound, then the settings screen.
    Q_INVOKABLE void onSettingsButton();
    // Starts a new game: resets the game model, draws the first question and shows the game screen.
    Q_INVOKABLE void onNewGame();
};
