#pragma once

#include "platform/ViewNavigator.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

class AppInvocation;
class AppServices;
class ModelLocator;

// The application object: fixes the design density, the start-up image and how long it stays up, and
// the first screen; routes invitation links and the app's return to the foreground for the whole app.
// QuizMain is the concrete application of a quiz.
class AbstractMain : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ViewNavigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(QUrl splashImage READ splashImage CONSTANT)
    Q_PROPERTY(QString splashScaleMode READ splashScaleMode CONSTANT)
    Q_PROPERTY(bool splashVisible READ splashVisible NOTIFY splashVisibleChanged)
    Q_PROPERTY(QSize windowSize READ windowSize CONSTANT)
public:
    static constexpr int APPLICATION_DPI = 160;
    static constexpr int SPLASH_MINIMUM_MS = 2000;
    static constexpr int INVOKE_DELAY_MS = 2500;

    // services must outlive the application object.
    explicit AbstractMain(AppServices &services, QObject *parent = nullptr);
    ~AbstractMain() override;

    // The application object built last and not yet destroyed, null when there is none. Only for QML's
    // App singleton, which QML builds without arguments.
    static AbstractMain *current();

    AppServices &services() const { return m_services; }
    ViewNavigator *navigator() { return &m_navigator; }
    QUrl splashImage() const { return m_splashImage; }
    QString splashScaleMode() const { return m_splashScaleMode; }
    bool splashVisible() const { return m_splashVisible; }
    // The window on the desktop: the size of the (emulated) screen.
    QSize windowSize() const;
    // Where later invocations of the running app come from; connected before initialisation.
    void setInvocationSource(AppInvocation *source) { m_invocationSource = source; }

    // Runs the start-up: invoke handler, initialisation, the invocation (arguments, the URL that opened
    // the app, whose code the first home screen then finds), the first screen built under the start-up
    // image, which leaves after SPLASH_MINIMUM_MS; only then is the screen shown (viewShown), and QML
    // draws and exposes nothing of it before.
    void start(const QStringList &arguments);

    // The invitation code in a link "<scheme>://data?code=<code>": everything up to and including the
    // first "//" cut off, then the first "data?code=" removed.
    static QString invitationCode(const QString &url);

public slots:
    void onInvoke(const QStringList &arguments);
    void onActivated();

signals:
    void splashVisibleChanged();

protected:
    void setFirstView(const QString &name) { m_firstView = name; }
    void setSplashScaleMode(const QString &mode) { m_splashScaleMode = mode; }
    virtual void onPreinitialize();
    virtual void onInitialize();
    void onTimerComplete();

    ModelLocator *model;

private:
    AppServices &m_services;
    ViewNavigator m_navigator;
    QString m_firstView;
    QString m_splashScaleMode = QStringLiteral("stretch");
    QUrl m_splashImage;
    AppInvocation *m_invocationSource = nullptr;
    bool m_splashVisible = true;
};
