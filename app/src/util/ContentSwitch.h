#pragma once

#include <QString>

// Replaces files of the storage tree as one switch, so that a start sees the old files or the new ones,
// never a mix, even after a kill at any point.
//
// The new files are first written into a staging folder inside the storage directory (stagingDir(),
// paths relative to the storage directory, e.g. assets/properties.props). commit() then writes a marker
// file, moves every staged file into place with one rename each (assets/properties.props last) and
// removes the marker. A staging folder without the marker is an unfinished staging and is thrown away;
// a marker means the switch has begun and finishPending() completes it. finishPending() runs before
// anything reads the storage tree (the property loader's init).
class ContentSwitch
{
public:
    static inline const QString STAGING_FOLDER = QStringLiteral(".update-staging");
    static inline const QString MARKER_FILE = QStringLiteral(".update-commit");

    explicit ContentSwitch(QString storageDir);

    // An empty staging folder; a switch left pending is finished first. False when it cannot be made.
    bool begin();
    QString stagingDir() const;
    // Moves the staged files into place. False when a staged file cannot go where its target is (a
    // folder in its way, a folder that cannot be made): nothing is moved then and staging is discarded.
    // A rename that fails half-way leaves the marker, and the next start finishes the switch.
    bool commit();
    // Throws the staging folder away; the tree stays as it is.
    void discard();

    // Completes a switch interrupted after its commit began and throws away an unfinished staging.
    // True when the tree is whole (nothing pending, or the pending switch finished).
    static bool finishPending(const QString &storageDir);

private:
    QString m_storage;
};
