#pragma once

#include <QString>

#include <functional>

class ViewNavigator;

// How the rating prompt asks its question: a dialog with two buttons above the screens of a navigator.
// The prompt knows nothing of dialogs; the class that shows them lives above.
class RatingDialog
{
public:
    struct Question {
        QString title;
        QString message;
        QString acceptLabel;
        QString declineLabel;
    };

    virtual ~RatingDialog() = default;
    // Shows question above the screens of navigator. The dialog closes on either button and then runs
    // accepted or declined, once.
    virtual void ask(ViewNavigator *navigator, const Question &question, std::function<void()> accepted,
                     std::function<void()> declined) = 0;
};
