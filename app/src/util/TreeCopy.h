#pragma once

#include <QString>

// The copy of the installed content into the storage directory.
namespace TreeCopy {

// Copies the content tree of the application directory (its folder assets, nothing else of the
// installation) into that of the storage directory: every folder and file, recursively, replacing files
// of the same name; nothing in the storage tree is deleted. A file whose name contains "quiz.db" is not
// copied when the storage tree already has it, so the working database survives. The files are staged
// first and switched into place as one (ContentSwitch): a start sees the old tree or the new one. False
// when a file cannot be copied or switched; the storage tree is then unchanged.
bool copyAssets(const QString &applicationDir, const QString &storageDir);

} // namespace TreeCopy
