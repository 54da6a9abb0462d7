#pragma once

#include "platform/RatingDialog.h"

// The rating prompt's question as a ConfirmMsg: OK accepts, cancel declines.
class ConfirmRatingDialog : public RatingDialog
{
public:
    void ask(ViewNavigator *navigator, const Question &question, std::function<void()> accepted,
             std::function<void()> declined) override;
};
