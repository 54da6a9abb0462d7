#pragma once

#include <QString>
#include <QStringList>

class AbstractMain;

// The kit sheet: every dialog, skin state, brand graphic and screen of the app drawn in the phone and
// the tablet layout, one PNG file each, named "<piece>[-<state>]-<layout>.png".
namespace KitSheet {
// The names of the files the sheet writes, without ".png".
QStringList fileNames();
// Renders the sheet into dir (created when missing); returns 0 when every file was written.
int render(AbstractMain &main, const QString &dir);
} // namespace KitSheet
