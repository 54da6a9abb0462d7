/*
 * A screen that inherits construction and back step and adds one action for QML.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "AbstractView.h"

// Leads on to the imprint.
class ContactView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
public:
    using AbstractView::AbstractView;
    Q_INVOKABLE void onImpressum();
};
