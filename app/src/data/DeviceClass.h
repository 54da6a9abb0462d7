#pragma once

#include <QSize>
#include <QString>

// The rules that class a device as "phone" or "tablet".
namespace DeviceClass {

inline const QString TABLET = QStringLiteral("tablet");
inline const QString PHONE = QStringLiteral("phone");
inline const QString UNKNOWN = QStringLiteral("unknown");

// The Apple device model named in an operating-system description such as
// "iPhone OS 6.1 iPad3,1": the first entry of the model table that the fourth word contains,
// or "unknown" when the first two words are not "iPhone OS" or no entry matches.
QString appleModel(const QString &osDescription);
// "iPad", "iPhone" (phones and iPods) or "unknown" for a model as appleModel() gives it.
QString kindOf(const QString &appleModel);
// The class by kind, or for other devices by the length of the longer side: 7 inches or more is a tablet.
QString classify(const QString &kind, QSize measured, double screenDpi);

} // namespace DeviceClass
