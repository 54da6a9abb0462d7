#pragma once

#include <QString>

// Where the content update shows how it goes: a label and a share from 0 to 100. The screen's
// progress bar implements it.
class UpdateProgress
{
public:
    virtual ~UpdateProgress() = default;
    virtual void setLabel(const QString &label) = 0;
    virtual void setValue(int value) = 0;
};
