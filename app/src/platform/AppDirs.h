#pragma once

#include <QString>

// The two roots the app reads and writes files under: the read-only application directory that holds
// the installed quiz (its assets/ folder), and the writable storage directory private to the app.
class AppDirs
{
public:
    QString applicationDir() const { return m_applicationDir; }
    QString storageDir() const { return m_storageDir; }
    void setApplicationDir(const QString &dir);
    void setStorageDir(const QString &dir);

    // path resolved against the chosen root; relative paths only, an absolute one is returned as is.
    QString resolve(const QString &relativePath, bool useStorageDir) const;

    // The sample quiz that comes with the program in executableDir: the folder sample-quiz next to it
    // when there is one (the build tree), otherwise the installed one, ../share/quiz/sample-quiz from it.
    // Absolute; the installed folder is returned even when it does not exist.
    static QString sampleQuizDir(const QString &executableDir);

private:
    QString m_applicationDir;
    QString m_storageDir;
};
