/*
 * Loads the QML of every view known to the navigator in both layouts, then that of the pop-ups, a
 * generated text page and the main window, without showing anything. Problems are gathered as text
 * in one list, both from failed loads and from warnings the engine raises meanwhile. A failure
 * doesn't stop the run; the list is logged at the end and decides the result, 0 or 1.
 */
#include "SelfTest.h"

#include "AbstractMain.h"
#include "AppServices.h"
#include "QmlShell.h"
#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/InputDialog.h"
#include "component/JokerMsg.h"
#include "views/AbstractView.h"
#include "views/ResetMsg.h"
#include "views/SettingsView.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

int runSelfTest(AbstractMain &main)
{
    QQmlEngine engine;
    QmlShell::prepare(engine, main.services().loader());
    QStringList failures;
    // Connected before anything is loaded, so a binding that fails at run time counts as a failure
    // even when its item was created.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&failures](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            failures.append(warning.toString());
    });

    ViewNavigator *navigator = main.navigator();
    QStringList names = navigator->viewNames();
    // Sorted, so the log has the same order on each run.
    names.sort();
    for (const QString &name : std::as_const(names)) {
        QQmlComponent component(&engine, navigator->qmlSourceOf(name));
        if (component.isError()) {
            for (const QQmlError &error : component.errors())
                failures.append(error.toString());
            // A file that doesn't compile can't be created in either layout, so both are skipped.
            continue;
        }
        for (const QString &state : {QStringLiteral("phone"), QStringLiteral("tablet")}) {
            std::unique_ptr<AbstractView> view(navigator->createDetachedAs<AbstractView>(name));
            view->setState(state);
            // Declared after the view and so destroyed before it, as its bindings read from the
            // view.
            std::unique_ptr<QObject> item(component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue<QObject *>(view.get())}}));
            if (!item) {
                for (const QQmlError &error : component.errors())
                    failures.append(error.toString());
                continue;
            }
            // Only the view was given the state, so this checks that the QML root follows it.
            if (auto *quickItem = qobject_cast<QQuickItem *>(item.get()); quickItem && quickItem->state() != state)
                failures.append(QStringLiteral("%1: layout state is '%2', expected '%3'").arg(name, quickItem->state(), state));
            qInfo().noquote() << "self-test:" << name << state << "loaded";
        }
    }
    // Every pop-up's QML, and a text page.
    std::unique_ptr<AbstractView> owner(navigator->createDetachedAs<AbstractView>(QStringLiteral("SettingsView")));
    // Declared after owner, so the pop-ups are gone before the view that ResetMsg was given.
    std::vector<std::unique_ptr<Popup>> popups;
    popups.emplace_back(new AlertMsg);
    popups.emplace_back(new ConfirmMsg);
    popups.emplace_back(new JokerMsg);
    popups.emplace_back(new InputDialog);
    popups.emplace_back(new ResetMsg(static_cast<SettingsView *>(owner.get())));
    // Only the unique_ptr owns the pop-up from here on.
    popups.back()->setParent(nullptr);
    for (const auto &popup : popups) {
        QQmlComponent component(&engine, popup->qmlSource());
        std::unique_ptr<QObject> item(component.createWithInitialProperties({{QStringLiteral("popup"), QVariant::fromValue<QObject *>(popup.get())}}));
        if (!item)
            for (const QQmlError &error : component.errors())
                failures.append(error.toString());
        qInfo().noquote() << "self-test:" << popup->qmlSource().fileName() << "loaded";
    }
    {
        QQmlComponent container(&engine);
        // A bare item with a width, built from text, serves as the parent for the page.
        container.setData("import QtQuick\nItem { width: 300 }", QUrl());
        std::unique_ptr<QObject> root(container.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        owner->generateViewFromTxt(QStringLiteral("\n<b>Titel</b><br/>Text"), item);
        // Exactly one child is expected. A container that failed to load gives a null item and is
        // reported here too.
        if (!item || item->childItems().size() != 1)
            failures.append(QStringLiteral("the text page was not appended"));
    }
    {
        QQmlComponent window(&engine, QUrl(QStringLiteral("qrc:/Quiz/qml/Main.qml")));
        std::unique_ptr<QObject> root(window.create());
        if (!root)
            for (const QQmlError &error : window.errors())
                failures.append(error.toString());
    }
    for (const QString &failure : std::as_const(failures))
        qWarning().noquote() << "self-test:" << failure;
    qInfo().noquote() << "self-test:" << (failures.isEmpty() ? "passed" : "failed");
    // Warnings count like errors, so a single one gives 1.
    return failures.isEmpty() ? 0 : 1;
}
