#pragma once

#include <QVariantMap>

class QObject;
class ViewNavigator;

// What the navigator needs of a screen. The screens themselves live above (views/); the navigator
// builds them through the factories registered with it and owns each one it builds for its stack.
class Screen
{
public:
    virtual ~Screen() = default;

    // The screen as the object QML draws; never null.
    virtual QObject *screenObject() = 0;
    // Called right after building the screen, with the navigator that built it and the entry's data.
    virtual void attach(ViewNavigator *navigator, const QVariantMap &data) = 0;
    // The screen has become the top of the stack and is drawn.
    virtual void viewShown() = 0;
    // The screen leaves the stack: from now on it does nothing, though it may still be drawn.
    virtual void leaveStack() = 0;
    // The device's back key while the screen is on top.
    virtual void onBackButton(QObject *event) = 0;
};
