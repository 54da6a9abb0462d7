/*
 * Reads the command line into a plain value and later applies its folders and device settings to a
 * Platform. parse() neither prints nor quits: unusable input becomes a line in problems, and help
 * or version text is left in answer for the caller. applyTo() logs those problems, sets both
 * folders and then configures the device.
 */
#include "CommandLine.h"

#include "Platform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <QStandardPaths>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Allgemeinwissen-Quiz: a quiz game of 10 or 15 questions of rising difficulty."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption appDir(QStringLiteral("app-dir"), QStringLiteral("Folder of the installed quiz (holds assets/)."), QStringLiteral("dir"));
    const QCommandLineOption storageDir(QStringLiteral("storage-dir"), QStringLiteral("Writable folder of the player's data."), QStringLiteral("dir"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Emulate a phone or a tablet."), QStringLiteral("phone|tablet"));
    const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Emulated screen in pixels."), QStringLiteral("WxH"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("Emulated screen density."), QStringLiteral("N"));
    const QCommandLineOption selfTest(QStringLiteral("self-test"), QStringLiteral("Load every screen in both layouts and quit."));
    const QCommandLineOption renderKit(QStringLiteral("render-kit"), QStringLiteral("Draw every dialog, skin and graphic to PNG files in dir and quit."), QStringLiteral("dir"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Play no sounds."));
    const QCommandLineOption quitAfterFirstFrame(QStringLiteral("quit-after-first-frame"), QStringLiteral("Print the time and peak memory of the first frame and quit."));
    const QCommandLineOption quitAfterMenu(QStringLiteral("quit-after-menu"), QStringLiteral("Print the time and peak memory of the first frame and of the first frame with the home menu, and quit."));
    const QCommandLineOption facebookShareUrl(QStringLiteral("facebook-share-url"), QStringLiteral("Web address of Facebook's share dialog."), QStringLiteral("url"));
    const QCommandLineOption twitterShareUrl(QStringLiteral("twitter-share-url"), QStringLiteral("Web address of the tweet sheet."), QStringLiteral("url"));
    parser.addOptions({appDir, storageDir, device, screen, dpi, selfTest, renderKit, silent, quitAfterFirstFrame, quitAfterMenu, facebookShareUrl, twitterShareUrl});
    // This only describes the link in the help text; the argument itself is read through
    // positionalArguments() below.
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("The link that opens the app."));
    // process() would print errors or help and exit by itself; parse() leaves that to the caller.
    // After an error the code still reads whatever was recognised.
    if (!parser.parse(arguments))
        result.problems.append(parser.errorText());
    // Help wins when both options are given.
    if (parser.isSet(help))
        result.answer = parser.helpText();
    else if (parser.isSet(version))
        result.answer = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');

    // value() is empty for an option that was not given, and applyTo() takes an empty folder as a
    // request for the default.
    result.appDir = parser.value(appDir);
    result.storageDir = parser.value(storageDir);
    result.selfTest = parser.isSet(selfTest);
    result.renderKitDir = parser.value(renderKit);
    result.silent = parser.isSet(silent);
    result.quitAfterFirstFrame = parser.isSet(quitAfterFirstFrame);
    result.quitAfterMenu = parser.isSet(quitAfterMenu);
    result.facebookShareUrl = parser.value(facebookShareUrl);
    result.twitterShareUrl = parser.value(twitterShareUrl);
    if (parser.isSet(device)) {
        result.device = parser.value(device);
        // The comparison is case-sensitive, so "Tablet" is reported and becomes a phone. Without
        // the option, device stays empty and no problem is noted.
        if (result.device != QLatin1String("phone") && result.device != QLatin1String("tablet")) {
            result.problems.append(QStringLiteral("unknown --device '%1'; emulating a phone").arg(result.device));
            result.device = QStringLiteral("phone");
        }
    }
    if (parser.isSet(screen)) {
        // Each side has two to five digits, which also keeps toInt() within range. 1080x1920 gives
        // a size of 1080 by 1920, while 1080X1920 and 5x900 are reported and leave screen unset.
        static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
        const auto match = form.match(parser.value(screen));
        if (match.hasMatch())
            result.screen = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        else
            result.problems.append(QStringLiteral("--screen '%1' is not of the form WIDTHxHEIGHT; ignored").arg(parser.value(screen)));
    }
    if (parser.isSet(dpi)) {
        bool ok = false;
        const double value = parser.value(dpi).toDouble(&ok);
        // Both limits are accepted: 50 passes and 49.9 is reported. Text that is no number clears
        // ok, and NaN fails the comparisons, so neither reaches dpi.
        if (ok && value >= 50 && value <= 1000)
            result.dpi = value;
        else
            result.problems.append(QStringLiteral("--dpi '%1' is not a density from 50 to 1000; ignored").arg(parser.value(dpi)));
    }
    // Keeps the first positional argument and drops the rest; mid() gives an empty list when there
    // is none, so no check is needed.
    result.invocation = parser.positionalArguments().mid(0, 1);
    return result;
}

void CommandLine::applyTo(Platform &platform, const QString &defaultAppDir) const
{
    for (const QString &problem : problems)
        qWarning().noquote() << "command line:" << problem;
    platform.dirs().setApplicationDir(appDir.isEmpty() ? defaultAppDir : appDir);
    // Qt builds this default from the organisation and application names, so they must be set
    // before this call.
    platform.dirs().setStorageDir(storageDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : storageDir);

    DeviceInfo &info = platform.device();
    // The order runs from general to specific: system values, then the kind of device, then an
    // explicit screen size and density, so that the options given have the last word.
    info.readFromSystem();
    // Without a device to emulate, the desktop app shows a phone-sized window.
    info.emulate(device.isEmpty() ? QStringLiteral("phone") : device);
    if (screen)
        info.setScreenResolution(*screen);
    if (dpi)
        info.setScreenDpi(*dpi);
}
