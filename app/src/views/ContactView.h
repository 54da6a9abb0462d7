#pragma once

#include "AbstractView.h"

// Leads on to the imprint.
class ContactView : public AbstractView
{
    Q_OBJECT
public:
    using AbstractView::AbstractView;
    Q_INVOKABLE void onImpressum();
};
