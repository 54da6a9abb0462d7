#pragma once

#include <QString>

// Where the content update shows how it goes: a label and a share from 0 to 100. The run's start-up
// takes it and passes it on to the progress bar of the home screen that shows the update area.
class UpdateProgress
{
public:
    virtual ~UpdateProgress() = default;
    virtual void setLabel(const QString &label) = 0;
    virtual void setValue(int value) = 0;
};
