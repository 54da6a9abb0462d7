#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class Platform;

// What the app's command line asks for:
//   quiz [URL] [--app-dir DIR] [--storage-dir DIR] [--device phone|tablet] [--screen WxH] [--dpi N]
//        [--self-test] [--render-kit DIR] [--silent] [--quit-after-first-frame] [--quit-after-menu]
//        [--help] [--version]
//        [--facebook-share-url URL] [--twitter-share-url URL]
struct CommandLine {
    QString appDir;
    QString storageDir;
    QString device;
    std::optional<QSize> screen;
    std::optional<double> dpi;
    bool selfTest = false;
    // Where to write the kit sheet; empty: no kit sheet.
    QString renderKitDir;
    bool silent = false;
    // Quit as soon as the window has drawn its first frame, or its first frame with the home menu, after
    // printing the time and the peak memory of each: for measuring the start-up.
    bool quitAfterFirstFrame = false;
    bool quitAfterMenu = false;
    // The web share addresses of the desktop's sharing; empty: the services' public ones.
    QString facebookShareUrl;
    QString twitterShareUrl;
    // The invocation's arguments: the URL that opened the app first, if any.
    QStringList invocation;
    // One readable line per option that could not be used; the app goes on without it.
    QStringList problems;
    // The text --help or --version asks for; when set, the app prints it and quits without starting.
    QString answer;

    static CommandLine parse(const QStringList &arguments);
    // Applies directories and device facts to the platform; defaults for what was not given.
    void applyTo(Platform &platform, const QString &defaultAppDir) const;
};
