#pragma once

#include <QtQml/qqmlregistration.h>

#include "TextPageView.h"

// The publisher's imprint and a button to the maker's web site.
class ImpressumView : public TextPageView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
public:
    // The maker's web site, a setting of the build.
    static QString makerUrl();
    explicit ImpressumView(const ViewContext &context, QObject *parent = nullptr);
    // Opens "mailto:" with the label and the app's name as subject.
    void onEmailClick(const QString &label) override;
    Q_INVOKABLE void onMakerClick();
};
