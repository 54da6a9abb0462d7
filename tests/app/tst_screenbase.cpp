/*
 * Checks what the app's screens have in common: the frame geometry, the back action, the minutes
 * between two times and the markup of text pages. Geometry, minutes and markup are static
 * functions, fed from tables of input and expected result. The back test works on a real stack
 * instead: startOn() writes the properties, registers three screens and pushes the first, and the
 * test pushes the others. init() and cleanup() give each test its own services and navigator.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "views/AbstractView.h"
#include "views/FrameLayout.h"
#include "views/TextPage.h"

#include <QTest>

namespace {
// A screen that counts the runs of its advertising continuation.
class AdView : public AbstractView
{
public:
    using AbstractView::AbstractView;
    int notShown = 0;
    void addMustNotBeShown() override { ++notShown; }
};

} // namespace

class TestScreenBase : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    // Writes the properties before the view context and the screens are made, then returns the
    // first screen. The cast holds because each registered factory builds an AdView.
    AdView *startOn(const QByteArray &properties)
    {
        quiz->writeProperties(properties);
        const ViewContext context = quiz->viewContext();
        // The context is captured by value because a factory runs at its push, which for Second
        // and Third comes after this function has returned.
        for (const char *name : {"First", "Second", "Third"})
            navigator->registerView(QLatin1String(name), QUrl(), [context] { return new AdView(context); });
        navigator->pushView("First");
        return static_cast<AdView *>(navigator->activeView());
    }

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        navigator = std::make_unique<ViewNavigator>();
    }
    void cleanup()
    {
        // The navigator goes first, since its screens were built on a context taken from quiz.
        navigator.reset();
        quiz.reset();
    }

    void frameLayout_data()
    {
        // The header is 48 * dpiFactor on a phone and 75 * dpiFactor on a tablet, and the content
        // starts 2 or 4 * dpiFactor below it. A footer begins 2 lower than its height alone would
        // put it: 800 - 60 + 2 = 742. The content fills the space between.
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("dpiFactor");
        QTest::addColumn<double>("footerHeight");
        QTest::addColumn<double>("stripHeight");
        QTest::addColumn<double>("headerHeight");
        QTest::addColumn<double>("contentY");
        QTest::addColumn<double>("contentHeight");
        QTest::addColumn<double>("footerY");
        // Screen height 800 throughout.
        QTest::newRow("phone, footer") << "phone" << 2.0 << 60.0 << 0.0 << 96.0 << 100.0 << 642.0 << 742.0;
        // A title strip takes its own height and 12 more from the content: 742 - 50 - 40 - 12 =
        // 640.
        QTest::newRow("phone, title strip") << "phone" << 1.0 << 60.0 << 40.0 << 48.0 << 50.0 << 640.0 << 742.0;
        // Without a footer the 2 units do not apply, and the content runs to the screen's end: 800
        // - 50 = 750.
        QTest::newRow("phone, no footer") << "phone" << 1.0 << 0.0 << 0.0 << 48.0 << 50.0 << 750.0 << 800.0;
        QTest::newRow("tablet at 1.5") << "tablet" << 1.5 << 60.0 << 0.0 << 112.5 << 118.5 << 623.5 << 742.0;
        QTest::newRow("tablet, title strip") << "tablet" << 2.0 << 100.0 << 50.0 << 150.0 << 158.0 << 482.0 << 702.0;
    }
    void frameLayout()
    {
        QFETCH(QString, state);
        QFETCH(double, dpiFactor);
        QFETCH(double, footerHeight);
        QFETCH(double, stripHeight);
        const FrameLayout frame = FrameLayout::compute(state, dpiFactor, 800, footerHeight, stripHeight);
        QTEST(frame.headerHeight, "headerHeight");
        QTEST(frame.contentY, "contentY");
        QTEST(frame.contentHeight, "contentHeight");
        QTEST(frame.footerY, "footerY");
    }

    void backPopsExactlyOneScreenOnceWhateverListensToTheTap()
    {
        startOn("appName=Test\n");
        navigator->pushView("Second");
        navigator->pushView("Third");
        // Fetched once, before the first call, because activeView() is a different screen after
        // it.
        auto *third = qobject_cast<AbstractView *>(navigator->activeView());
        // Plain objects with an accepted property take the place of two tap events. Both must end
        // up accepted, although only the first call leaves the screen and plays the sound.
        QObject arrowTap, areaTap;
        arrowTap.setProperty("accepted", false);
        areaTap.setProperty("accepted", false);
        third->onBackButton(&arrowTap);
        third->onBackButton(&areaTap);
        third->onBackButton();
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->activeViewName(), "Second");
        QCOMPARE(static_cast<SilentSoundPlayer &>(quiz->platform().sounds()).played(), QStringList{"pop"});
        QVERIFY(arrowTap.property("accepted").toBool());
        QVERIFY(areaTap.property("accepted").toBool());

        navigator->backKeyPressed(); // the device key reaches the new top screen
        QCOMPARE(navigator->activeViewName(), "First");
        // The second sound shows that the block on repeated calls belongs to the screen left, not
        // to the navigator.
        QCOMPARE(static_cast<SilentSoundPlayer &>(quiz->platform().sounds()).played().size(), 2);
    }

    void timeDifference_data()
    {
        QTest::addColumn<QDateTime>("earlier");
        QTest::addColumn<QDateTime>("later");
        QTest::addColumn<qint64>("minutes");
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(TestQuiz::START_TIME);
        // Minutes are cut towards zero, not rounded: 59:59 gives 59, and 150 s back, which is -2.5
        // minutes, gives -2.
        QTest::newRow("59:59") << start << start.addSecs(59 * 60 + 59) << qint64(59);
        QTest::newRow("61:00") << start << start.addSecs(61 * 60) << qint64(61);
        QTest::newRow("later before earlier") << start.addSecs(90) << start << qint64(-1);
        QTest::newRow("2:30 back") << start.addSecs(150) << start << qint64(-2);
        // An absent time gives -1 as well, so a caller cannot tell it from a difference of one
        // minute back.
        QTest::newRow("earlier absent") << QDateTime() << start << qint64(-1);
        QTest::newRow("later absent") << start << QDateTime() << qint64(-1);
    }
    void timeDifference()
    {
        QFETCH(QDateTime, earlier);
        QFETCH(QDateTime, later);
        QTEST(AbstractView::timeDifference(earlier, later), "minutes");
    }

    void textPageMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        // One leading line feed is dropped, then each run of white space becomes a single space:
        // of the two feeds before A one goes and the other turns into the space. Only br tags
        // break a line.
        QTest::newRow("leading line feed") << "\n<b>Titel</b><br/>Text" << "<b>Titel</b><br/>Text";
        QTest::newRow("only the first line feed goes") << "\n\nA" << " A";
        QTest::newRow("second line feed breaks no line") << "\nEins\nZwei<br/>Drei" << "Eins Zwei<br/>Drei";
        QTest::newRow("white space collapses") << "\nA  \t B\r\n\n  C" << "A B C";
        QTest::newRow("first line feed between words keeps them apart") << "Eins\nZwei" << "Eins Zwei";
        QTest::newRow("link") << "\n<a href=\"mailto:info@beispiel.de\">Mail</a>" << "<a href=\"mailto:info@beispiel.de\">Mail</a>";
    }
    void textPageMarkup()
    {
        QFETCH(QString, text);
        QTEST(TextPage::markup(text), "markup");
    }

    void addressHooksMustBeOverridden()
    {
        AbstractView view(quiz->viewContext());
        // The expected message has to be announced before the call, letter for letter, and covers
        // one occurrence, hence once per hook. The test fails if it does not come.
        QTest::ignoreMessage(QtCriticalMsg, "must be overriden!");
        view.onEmailClick();
        QTest::ignoreMessage(QtCriticalMsg, "must be overriden!");
        view.onLinkClick();
    }
};

QTEST_GUILESS_MAIN(TestScreenBase)
#include "tst_screenbase.moc"
