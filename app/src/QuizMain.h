#pragma once

#include "AbstractMain.h"

// The application of one quiz: the home screen first, the start-up image zoomed to cover the screen,
// and the app's activation routed to the screen on top.
class QuizMain : public AbstractMain
{
    Q_OBJECT
public:
    explicit QuizMain(AppServices &services, QObject *parent = nullptr);

protected:
    void onInitialize() override;
};
