#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Whole numbers written for a German reader, with a dot between groups of three digits: "0", "999",
// "1.240", "1.000.000", "-1.240". Totals and worths on every screen go through it; texts whose wording
// is fixed elsewhere (share texts, bonus captions) keep their own digits.
class GermanNumber : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QString format(qint64 value);
    // For QML, whose numbers are doubles: rounded to the nearest whole number first.
    Q_INVOKABLE QString grouped(double value) const;
};
