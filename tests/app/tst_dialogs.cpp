/*
 * Exercises the dialogs and their input field as plain objects, without a window: the test calls
 * the handlers that buttons and focus changes would call and reads the state back. A dialog opened
 * on the ViewNavigator appears in its list of pop-ups and takes its device class from the source
 * that init() sets, which asks the quiz's model. Buttons only run callbacks; closing is up to the
 * callback or to the close control. Each case gets a fresh quiz and navigator.
 */
#include "TestQuiz.h"

#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/InputDialog.h"
#include "component/JokerMsg.h"
#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties("appName=Test\n");
        navigator = std::make_unique<ViewNavigator>();
        // The navigator calls back into the quiz through this function, so the quiz has to exist
        // as long as the navigator may ask for the class.
        navigator->setDeviceClassSource([this] { return quiz->model().detectDevice(); });
    }
    void cleanup()
    {
        // Goes first because its device class source reads the quiz.
        navigator.reset();
        quiz.reset();
    }

    void defaultLabels()
    {
        ConfirmMsg confirm;
        InputDialog input;
        AlertMsg alert;
        JokerMsg joker;
        QCOMPARE(confirm.okLabel(), "OK");
        QCOMPARE(confirm.cancelLabel(), "Abbrechen");
        QCOMPARE(input.okLabel(), "OK");
        QCOMPARE(input.cancelLabel(), "Abbrechen");
        QCOMPARE(alert.okLabel(), "OK");
        QVERIFY(alert.buttonVisible());
        QCOMPARE(joker.okLabel(), "OK");
        QCOMPARE(confirm.qmlSource(), QUrl("qrc:/Quiz/qml/component/ConfirmMsg.qml"));
    }

    void cancelHandsOverTheSameDialogWhichStaysOpenUntilTheCallbackCloses()
    {
        // On the heap, because the closed dialog is deleted through a deferred delete; the
        // QPointer turns null when that happens.
        auto *msg = new ConfirmMsg;
        QPointer<ConfirmMsg> guard(msg);
        msg->setOkLabel("Ja");
        msg->setCancelLabel("Nein");
        ConfirmMsg *okGot = nullptr, *cancelGot = nullptr;
        msg->setOkCallback([&](ConfirmMsg *d) { okGot = d; });
        msg->open(navigator.get());
        QCOMPARE(navigator->popups(), QList<QObject *>{msg});
        QVERIFY(navigator->modalPopupOpen());
        // Set after opening: callbacks are read only on a press.
        msg->setCancelCallback([&](ConfirmMsg *d) { cancelGot = d; });

        msg->onCancelButton();
        QCOMPARE(cancelGot, msg);
        // The OK callback is set too, so this shows that cancelling does not reach it.
        QVERIFY(!okGot);
        QVERIFY(msg->isOpen());
        QCOMPARE(navigator->popups().size(), 1);

        msg->setCancelCallback([](ConfirmMsg *d) { d->close(); });
        msg->onCancelButton();
        QVERIFY(navigator->popups().isEmpty());
        QVERIFY(!navigator->modalPopupOpen());
        // Deferred deletes normally wait for an event loop, and none runs here, so they are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard); // a closed dialog is dropped
    }

    void buttonsWithoutCallbackDoNothingAndTheCloseControlCallsNeither()
    {
        auto *msg = new InputDialog;
        msg->open(navigator.get());
        msg->onOkButton();
        msg->onCancelButton();
        QVERIFY(msg->isOpen());

        int calls = 0;
        // Both callbacks are set before the close control is used, so the count of 0 shows that
        // they were passed over and not merely absent.
        msg->setOkCallback([&](InputDialog *) { ++calls; });
        msg->setCancelCallback([&](InputDialog *) { ++calls; });
        msg->onCloseControl();
        QCOMPARE(calls, 0);
        QVERIFY(!msg->isOpen());
        QVERIFY(navigator->popups().isEmpty());
    }

    void oneCallbackServesSeveralDialogsAndReadsTheirInput()
    {
        QStringList answers;
        const auto read = [&](InputDialog *d) {
            // An entry that still shows its hint has text, so isEmptyEntry() must be asked before
            // text(); otherwise the second answer would read "Dein Name".
            answers.append(d->input()->isEmptyEntry() ? QStringLiteral("<leer>") : d->input()->text());
            d->close();
        };
        // These two live on the stack, so no deferred delete may be delivered before the case
        // ends. Destroying a QObject also removes its pending events.
        InputDialog named, untouched;
        for (InputDialog *d : {&named, &untouched}) {
            d->input()->setPlaceholder("Dein Name");
            d->setOkCallback(read);
            d->open(navigator.get());
            // Puts the hint into the field as its text, which the untouched dialog then keeps
            // until OK.
            d->input()->built();
        }
        named.input()->focusIn();
        named.input()->setText("Anna");
        named.onOkButton();
        untouched.onOkButton();
        QCOMPARE(answers, (QStringList{"Anna", "<leer>"}));
    }

    void observableTextsNotifyOnlyOnChange()
    {
        AlertMsg msg;
        QSignalSpy message(&msg, &AbstractMsg::messageChanged);
        QSignalSpy button(&msg, &AlertMsg::buttonVisibleChanged);
        // Three calls, two changes: from empty to the first text, then to the longer one. The
        // repeated text stays silent, as does the second setButtonVisible(false).
        msg.setMessage("Deine Lehrerin");
        msg.setMessage("Deine Lehrerin weiß");
        msg.setMessage("Deine Lehrerin weiß");
        msg.setButtonVisible(false);
        msg.setButtonVisible(false);
        QCOMPARE(msg.message(), "Deine Lehrerin weiß");
        QCOMPARE(message.count(), 2);
        QCOMPARE(button.count(), 1);
        msg.open(navigator.get());
        QVERIFY(msg.isOpen()); // a notice without button stays until its caller removes it
    }

    void takesTheDeviceClassWhenOpened_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("phone") << "phone";
        QTest::newRow("tablet") << "tablet";
    }
    void takesTheDeviceClassWhenOpened()
    {
        QFETCH(QString, device);
        // Must come before open(): the state is empty until then and is filled from the
        // navigator's source at that moment.
        quiz->platform().device().emulate(device);
        JokerMsg msg;
        QCOMPARE(msg.state(), QString());
        msg.open(navigator.get());
        QCOMPARE(msg.state(), device);
    }

    void inputPlaceholder()
    {
        OrvoInput field;
        field.setPlaceholder("Gruppenname");
        QCOMPARE(field.text(), QString()); // not built yet
        // Moves the hint into the empty field and dims it to 0.2; before this call the hint is
        // stored but not shown as text.
        field.built();
        QCOMPARE(field.text(), "Gruppenname");
        QCOMPARE(field.opacity(), 0.2);
        QVERIFY(field.isEmptyEntry());

        field.setPlaceholder("Code");
        QCOMPARE(field.text(), "Code");
        field.setText("ABC123"); // text only: still dimmed until the next focus change
        QCOMPARE(field.opacity(), 0.2);

        // Focus makes the field opaque. It clears a shown hint but leaves a text of the player's
        // own, here ABC123.
        field.focusIn();
        QCOMPARE(field.text(), "ABC123");
        QCOMPARE(field.opacity(), 1.0);
        field.setPlaceholder("Gruppencode");
        QCOMPARE(field.text(), "ABC123"); // the player's own text stays

        // Emptying the field and leaving it brings back the latest hint, Gruppencode, not the one
        // it was built with.
        field.setText(QString());
        field.focusOut();
        QCOMPARE(field.text(), "Gruppencode");
        QCOMPARE(field.opacity(), 0.2);
        field.focusIn();
        QCOMPARE(field.text(), QString());
        QCOMPARE(field.opacity(), 1.0);

        field.setText("Gruppencode"); // typed exactly the hint: counts as nothing typed
        field.focusOut();
        QVERIFY(field.isEmptyEntry());
        QCOMPARE(field.opacity(), 0.2);
    }

    void inputBuiltWithTextIsOpaque()
    {
        OrvoInput field;
        field.setPlaceholder("Name");
        // Text that is present before built() wins over the hint, so the field starts at full
        // opacity.
        field.setText("Anna");
        field.built();
        QCOMPARE(field.text(), "Anna");
        QCOMPARE(field.opacity(), 1.0);
        QVERIFY(!field.emailKeyboard());
        field.setType("email");
        QVERIFY(field.emailKeyboard());
        field.setType("text");
        QVERIFY(!field.emailKeyboard());
    }
};

QTEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
