#pragma once

#include "TextPageView.h"

// The about page of the quiz with the date of its question set.
class AboutView : public TextPageView
{
    Q_OBJECT
    Q_PROPERTY(QString questionsDateString READ questionsDateString CONSTANT)
public:
    explicit AboutView(QObject *parent = nullptr);
    // The property timestamp as a local calendar date, dd.MM.yyyy; empty without a timestamp.
    QString questionsDateString() const;
};
