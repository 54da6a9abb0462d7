#pragma once

#include <QString>

// Copies of content trees between the application and the storage directory.
namespace TreeCopy {

// Copies every folder and file of source into destination, recursively, replacing files of the same
// name; nothing in destination is deleted. A file whose name contains "quiz.db" is not copied when
// destination already has it, so the working database survives. Each file is replaced in one step (a
// crash leaves the old or the new file), and assets/properties.props, which marks a tree as complete,
// is written last. Returns false at the first file that cannot be written; files copied so far stay.
bool copyTree(const QString &source, const QString &destination);

// Puts the file at from in the place of the file at to in one step, creating to's folder; from is gone
// afterwards. Both must be on the same file system. False when it cannot.
bool replaceFile(const QString &from, const QString &to);

} // namespace TreeCopy
