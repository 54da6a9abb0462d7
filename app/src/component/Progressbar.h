/*
 * Holds the label and value of a running update and tells QML when either changes. The reporting
 * code writes through the UpdateProgress interface while QML binds to the properties, so neither
 * depends on the other. QObject stands first among the bases because moc requires it.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "util/UpdateProgress.h"

// What the update area shows: a label above a bar that runs from 0 to 100.
class Progressbar : public QObject, public UpdateProgress
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the screen that shows it")
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
public:
    using QObject::QObject;

    QString label() const { return m_label; }
    void setLabel(const QString &label) override
    {
        if (m_label == label)
            return;
        m_label = label;
        emit labelChanged();
    }
    int value() const { return m_value; }
    void setValue(int value) override
    {
        // The value is stored as given, without clamping to the bar's range.
        if (m_value == value)
            return;
        m_value = value;
        emit valueChanged();
    }

signals:
    void labelChanged();
    void valueChanged();

private:
    QString m_label;
    int m_value = 0;
};
