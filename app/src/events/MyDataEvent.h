#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// The app's own event: a type name with a value and a key, for example "image_updated" with the
// loaded image's path in data and "advertise" in key for an advertising image.
class MyDataEvent
{
    Q_GADGET
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QVariant data MEMBER data)
    Q_PROPERTY(QString key MEMBER key)
public:
    static inline const QString IMAGE_UPDATED = QStringLiteral("image_updated");

    QString type;
    QVariant data;
    QString key;

    bool operator==(const MyDataEvent &other) const = default;
};

Q_DECLARE_METATYPE(MyDataEvent)
