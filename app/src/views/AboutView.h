#pragma once

#include <QtQml/qqmlregistration.h>

#include "TextPageView.h"

// The about page of the quiz with the date of its question set.
class AboutView : public TextPageView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_PROPERTY(QString questionsDateString READ questionsDateString CONSTANT)
public:
    explicit AboutView(const ViewContext &context, QObject *parent = nullptr);
    // The property timestamp as a local calendar date, dd.MM.yyyy; empty without a timestamp.
    QString questionsDateString() const;
};
