#include "AppServices.h"
#include "QmlShell.h"
#include "QuizMain.h"
#include "StartupFigures.h"
#include "platform/AppDirs.h"
#include "platform/AppInvocation.h"
#include "platform/CommandLine.h"
#include "platform/OfflineNetwork.h"
#include "platform/Platform.h"
#include "platform/QtSoundPlayer.h"
#include "review/KitSheet.h"
#include "review/SelfTest.h"
#include "util/PropertyFileLoader.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTextStream>

Q_IMPORT_QML_PLUGIN(Quiz_CorePlugin)
Q_IMPORT_QML_PLUGIN(QuizPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quiz"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUIZ_VERSION));

    const CommandLine options = CommandLine::parse(QGuiApplication::arguments());
    if (!options.answer.isEmpty()) {
        QTextStream(stdout) << options.answer;
        return 0;
    }
    Platform platform;
    options.applyTo(platform, AppDirs::sampleQuizDir(QCoreApplication::applicationDirPath()));
    const bool tool = options.selfTest || !options.renderKitDir.isEmpty();
    // The review tools load every screen of the quiz, whose addresses may be those of a back end that
    // runs beside them (the local one of make run): they reach none.
    if (tool)
        platform.setNetwork(std::make_unique<OfflineNetwork>());
    if (!options.silent && !tool)
        platform.setSoundPlayer(std::make_unique<QtSoundPlayer>());
    if (!tool) {
        platform.setUrlOpener(std::make_unique<DesktopUrlOpener>());
        platform.setSocialSharing(std::make_unique<DesktopSocialSharing>(platform.urls(), platform.clock(), options.facebookShareUrl,
                                                                         options.twitterShareUrl));
    }
    if (!options.renderKitDir.isEmpty()) {
        // Drawn by the software renderer, so that the sheet looks the same with and without a GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        AppServices services(platform);
        QuizMain quiz(services);
        return KitSheet::render(quiz, options.renderKitDir);
    }

    // One app per storage folder: a later start hands its link, or none, to the app that runs and quits.
    AppInvocation invocation(platform.dirs().storageDir());
    if (!options.selfTest) {
        if (const auto claim = invocation.claim(options.invocation); claim != AppInvocation::Claim::Running)
            return claim == AppInvocation::Claim::HandedOver ? 0 : 1;
    }

    // The services are built after the options have set up the platform, and before anything uses them.
    AppServices services(platform);
    if (!options.selfTest)
        services.holdImages();
    QuizMain quiz(services);
    if (options.selfTest)
        return runSelfTest(quiz);

    quiz.setInvocationSource(&invocation);
    platform.lifecycle().followApplicationState();

    QmlShell shell(services);
    if (!shell.show())
        return 1;
    QObject::connect(&invocation, &AppInvocation::invoked, &invocation, [&shell] {
        shell.bringToFront();
        qInfo("invocation: a later start brought the window to the front");
    });
    QTextStream out(stdout);
    std::unique_ptr<StartupFigures> figures;
    if (options.quitAfterFirstFrame || options.quitAfterMenu)
        figures = std::make_unique<StartupFigures>(*shell.window(), *quiz.navigator(), services.loader(), platform.clock(), out,
                                                   options.quitAfterMenu ? StartupFigures::QuitAfter::Menu
                                                                         : StartupFigures::QuitAfter::FirstFrame);
    // As a phone's runtime shows the start-up image while the app starts, the window draws it first;
    // the images, the first screen and its start-up follow, under it.
    shell.afterFirstFrame([&services, &invocation, &quiz, &options] {
        services.loader().releaseImages();
        quiz.start(options.invocation);
        invocation.startDelivering();
    });
    return app.exec();
}
