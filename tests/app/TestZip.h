#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Writes a ZIP archive of the entries (name, bytes) in the given order; a name ending in "/" is a folder.
// False when the file could not be written.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);
