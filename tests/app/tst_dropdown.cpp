#include "TestQuiz.h"

#include "AbstractMain.h"
#include "QmlShell.h"
#include "component/DropDownList.h"
#include "data/HighscoreGroupRecord.h"
#include "util/PropertyFileLoader.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// The first count names as list items; count must not exceed the nine names, since at() does not
// accept an index past the end. The cases rely on the order: Kollegium is index 2 and Lesekreis
// index 3.
QVariantList titles(int count)
{
    static const QStringList names{"Gewinnspiel", "Freunde", "Kollegium", "Lesekreis", "Familie", "Verein", "Schule", "Chor", "Ewiger Highscore"};
    QVariantList items;
    for (int i = 0; i < count; ++i)
        items.append(names.at(i));
    return items;
}

// Searches depth first below node, which is not tested itself and must not be null. Returns null
// when nothing visible matches, which the cases also use to show that a part is absent.
QAccessibleInterface *findNode(QAccessibleInterface *node, QAccessible::Role role, const QString &name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        if (child->role() == role && child->text(QAccessible::Name) == name && !child->state().invisible)
            return child;
        // A child that did not match is still searched, even an invisible one, because the
        // visibility test applies to the match alone.
        if (QAccessibleInterface *found = findNode(child, role, name))
            return found;
    }
    return nullptr;
}
} // namespace

// The drop-down list: its rules on the list object, and its drawing as a finger and a screen reader meet it.
class TestDropDown : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<AbstractMain> main;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> drawn;
    std::unique_ptr<DropDownList> shown; // the list drawn; goes after its drawing

    std::unique_ptr<DropDownList> makeList(int count) const
    {
        // The list takes its look from this loader, so the alpha and colour written in
        // initTestCase() show up in its opacity and arrow colour.
        auto list = std::make_unique<DropDownList>(quiz->loader());
        list->setItems(titles(count));
        return list;
    }
    // The list drawn in a phone-sized window at (0, 0), 300 wide.
    QQuickItem *draw(DropDownList &list)
    {
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Quiz/qml/component/DropDown.qml")));
        // The control is handed over at creation, so the bindings of the QML see the list from
        // their first evaluation on. The list stays owned by the caller and has to outlive the
        // drawing.
        drawn.reset(component.createWithInitialProperties({{"control", QVariant::fromValue<QObject *>(&list)}, {"accessibleName", "Highscore-Gruppe"}}));
        auto *item = qobject_cast<QQuickItem *>(drawn.get());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        // A created item belongs to no window until it has a visual parent; without this it would
        // be neither drawn nor reachable by mouse. The parent item does not own it, drawn does.
        item->setParentItem(window->contentItem());
        item->setWidth(300);
        item->setState("phone");
        return item;
    }
    // The centre of a row of the open list in window coordinates (rows are 40 high below the 40-high field).
    static QPoint rowCentre(int visibleRow) { return QPoint(150, 40 + 40 * visibleRow + 20); }

private slots:
    void initTestCase()
    {
        quiz = std::make_unique<TestQuiz>();
        // The properties are written before the loader is handed to the main object, the engine
        // and the lists.
        quiz->writeProperties("appName=Test\ninputBackgroundAlpha=0.7\ninputBackgroundColor=0x1F56B5\n");
        main = std::make_unique<AbstractMain>(quiz->services());
        engine = std::make_unique<QQmlEngine>();
        QmlShell::prepare(*engine, quiz->loader());
        // Switched on by hand, as no screen reader is there to do it.
        QAccessible::setActive(true);
    }
    void init()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
        // Mouse events need a window that is really on screen, so the case waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // Explicit order: the drawing holds a pointer to the list and sits in the window, so it
        // goes before both. Left to the order of the members, the list would be destroyed first.
        drawn.reset();
        shown.reset();
        window.reset();
    }
    void cleanupTestCase()
    {
        // The reverse of the setup, since the engine and the main object were both made from the
        // quiz's parts.
        engine.reset();
        main.reset();
        quiz.reset();
    }

    void theOpenListShowsAtMostFourRowsAndEndsFilled_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first"); // the row at the top when opened
        // The rows follow min(count, 4), and the top row is min(selected, count - 4), but at least
        // 0. With nine items the top row is 3 for selection 3, and stops at 5 for selections 5 and
        // 8, so that rows 5 to 8 fill the list.
        QTest::newRow("one group") << 1 << 0 << 1 << 0;
        QTest::newRow("three, last selected") << 3 << 2 << 3 << 0;
        QTest::newRow("four, last selected") << 4 << 3 << 4 << 0;
        QTest::newRow("nine, first selected") << 9 << 0 << 4 << 0;
        QTest::newRow("nine, fourth selected") << 9 << 3 << 4 << 3;
        QTest::newRow("nine, sixth selected: the last four") << 9 << 5 << 4 << 5;
        QTest::newRow("nine, last selected: the last four") << 9 << 8 << 4 << 5;
    }
    void theOpenListShowsAtMostFourRowsAndEndsFilled()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(int, rows);
        QFETCH(int, first);
        auto list = makeList(count);
        // Selected before opening, because the row at the top is checked for the list as it opens.
        list->setSelectedIndex(selected);
        list->toggle();
        QVERIFY(list->isOpen());
        QCOMPARE(list->visibleRows(), rows);
        QCOMPARE(list->firstVisibleRow(), first);
    }

    void onlyACompletedTapChoosesARow()
    {
        auto list = makeList(6);
        QSignalSpy picked(list.get(), &DropDownList::picked);
        QSignalSpy selection(list.get(), &DropDownList::selectedIndexChanged);
        list->toggle();
        // A press marks the row without choosing it. releasePress() drops the mark, and pick() is
        // what a completed tap does.
        list->pressRow(3);
        QCOMPARE(list->pressedRow(), 3);
        list->releasePress(); // the finger scrolled the list instead
        QCOMPARE(list->selectedIndex(), 0);
        QVERIFY(list->isOpen());

        list->pick(3);
        QCOMPARE(list->selectedIndex(), 3);
        QCOMPARE(list->selectedTitle(), "Lesekreis");
        QCOMPARE(list->selectedItem(), QVariant("Lesekreis"));
        QVERIFY(!list->isOpen());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().value(0).toInt(), 3);

        // The row that is selected already: the list closes, and the player chose nothing new.
        list->toggle();
        list->pick(3);
        QVERIFY(!list->isOpen());
        QCOMPARE(picked.size(), 1);
        // A closed list takes no pick; the screen's own choice is no pick either.
        list->pick(1);
        list->setSelectedIndex(2);
        QCOMPARE(list->selectedIndex(), 2);
        QCOMPARE(picked.size(), 1);
        // Two changes of selection against one pick: 0 to 3 by pick(3), then 3 to 2 by
        // setSelectedIndex(2). The pick on the closed list counts for neither.
        QCOMPARE(selection.size(), 2);
    }

    void aDisabledListIsHalfSeenAndDoesNotOpen()
    {
        auto list = makeList(3);
        QCOMPARE(list->opacity(), 0.7);
        QCOMPARE(list->arrowColor(), QColor("#1F56B5"));
        list->toggle();
        // Connected while the list is open and still at 0.7, so the single signal is the step to
        // 0.5.
        QSignalSpy opacity(list.get(), &DropDownList::opacityChanged);
        list->setEnabled(false);
        QVERIFY(!list->isOpen());
        QCOMPARE(list->opacity(), 0.5);
        QCOMPARE(opacity.size(), 1);
        list->toggle();
        QVERIFY(!list->isOpen());
        list->setEnabled(true);
        QCOMPARE(list->opacity(), 0.7);
    }

    void groupsAreShownByTheirTitle()
    {
        HighscoreGroupRecord group;
        group.id = 12;
        group.title = "Die Äffchen & Co";
        auto list = std::make_unique<DropDownList>(quiz->loader());
        // Items may be of different kinds in one list: a record and a map both give their title,
        // and selectedItem() hands the record back with its id.
        list->setItems({QVariant::fromValue(group), QVariantMap{{"title", "Ewiger Highscore"}}});
        QCOMPARE(list->titles(), (QStringList{"Die Äffchen & Co", "Ewiger Highscore"}));
        QCOMPARE(list->selectedItem().value<HighscoreGroupRecord>().id, 12);
        // An empty list has no selection, hence -1, and toggle() leaves it closed.
        list->setItems({});
        QCOMPARE(list->selectedIndex(), -1);
        list->toggle();
        QVERIFY(!list->isOpen());
    }

    void aFingerThatScrollsTheListChoosesNothing()
    {
        shown = makeList(9);
        DropDownList *list = shown.get();
        QVERIFY(draw(*list));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(280, 20)); // the arrow button
        QTRY_VERIFY(list->isOpen());

        // Down on the second row, up after dragging the list upwards: a scroll, no choice.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, rowCentre(1));
        // Ten steps of 8 pixels, 16 ms apart, move the finger up by 80 pixels, the height of two
        // rows. Small steps let the list recognise a drag and take the press away from the row.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window.get(), rowCentre(1) - QPoint(0, 8 * step), 16);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, rowCentre(1) - QPoint(0, 80), 16);
        QVERIFY(list->isOpen());
        QCOMPARE(list->selectedIndex(), 0);
        QCOMPARE(list->pressedRow(), -1);

        // Down and up on a row without moving: that row.
        QTRY_COMPARE(list->pressedRow(), -1);
        // Waits 300 ms and then clicks the top visible row. How far the list travelled decides
        // which item that is, so the check asks for an index above 0: an unscrolled list would
        // give item 0.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, rowCentre(0), 300);
        QTRY_VERIFY(!list->isOpen());
        QVERIFY2(list->selectedIndex() > 0, "the scrolled list's top row");
    }

    // On a screen whose form scrolls and clips, the open list is drawn on the screen's layer: below the
    // field where it fits, above it where the room below is too short, whole and above the form's
    // clipping in either case; it follows the field when the form scrolls; its last row can be tapped.
    void theOpenListShowsWholeOverAClippingForm_data()
    {
        QTest::addColumn<int>("fieldY"); // in the form's content; the form lies at 100 to 500 of the window
        QTest::addColumn<bool>("above");
        QTest::newRow("room below") << 20 << false;
        QTest::newRow("near the form's end: above the field") << 360 << true;
    }
    void theOpenListShowsWholeOverAClippingForm()
    {
        QFETCH(int, fieldY);
        QFETCH(bool, above);
        QQmlComponent formComponent(engine.get());
        formComponent.setData("import QtQuick\nFlickable { y: 100; width: 360; height: 400; clip: true; contentHeight: 1200 }", QUrl());
        std::unique_ptr<QObject> formObject(formComponent.create());
        auto *form = qobject_cast<QQuickItem *>(formObject.get());
        QVERIFY2(form, qPrintable(formComponent.errorString()));
        form->setParentItem(window->contentItem());
        shown = std::make_unique<DropDownList>(quiz->loader());
        shown->setItems({"Gewinnspiel", "Freunde", "Kollegium", "Ewiger Highscore"});
        QQuickItem *dropDown = draw(*shown);
        QVERIFY(dropDown);
        dropDown->setParentItem(form->property("contentItem").value<QQuickItem *>());
        dropDown->setY(fieldY);
        dropDown->setProperty("listLayer", QVariant::fromValue(window->contentItem()));

        const auto fieldBox = [&] { return dropDown->mapRectToScene(QRectF(0, 0, dropDown->width(), dropDown->height())); };
        const auto rowBox = [&](const QString &title) {
            QList<QQuickItem *> items{window->contentItem()};
            for (qsizetype i = 0; i < items.size(); ++i)
                items.append(items.at(i)->childItems());
            for (QQuickItem *item : std::as_const(items))
                if (item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == title)
                    return item->parentItem()->mapRectToScene(QRectF(0, 0, item->parentItem()->width(), item->parentItem()->height()));
            return QRectF();
        };
        shown->toggle();
        for (int scrolled : {0, 50}) {
            form->setProperty("contentY", scrolled);
            QTRY_VERIFY(!rowBox("Ewiger Highscore").isEmpty());
            const QRectF field = fieldBox();
            // The second row and the last; the field itself shows the first title.
            const QRectF second = rowBox("Freunde");
            const QRectF last = rowBox("Ewiger Highscore");
            QCOMPARE(field.top(), 100 + fieldY - scrolled);
            // The list's frame is 1 wide.
            if (above)
                QCOMPARE(last.bottom() + 1, field.top());
            else
                QCOMPARE(second.top() - second.height() - 1, field.bottom());
            // The whole list lies in the window; the form's clipping cuts none of it.
            QVERIFY(QRectF(0, 0, 360, 640).contains(second.united(last)));
        }
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, rowBox("Ewiger Highscore").center().toPoint());
        QTRY_VERIFY(!shown->isOpen());
        QCOMPARE(shown->selectedTitle(), "Ewiger Highscore");
        drawn.reset();
    }

    void aScreenReaderNamesThePartsAndPressesARow()
    {
        shown = makeList(3);
        DropDownList *list = shown.get();
        QVERIFY(draw(*list));
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
        QAccessibleInterface *field = findNode(root, QAccessible::ComboBox, "Highscore-Gruppe");
        QVERIFY(field);
        // The description of the field is the selected title, so it is read again after the choice
        // below.
        QCOMPARE(field->text(QAccessible::Description), "Gewinnspiel");
        QAccessibleInterface *arrow = findNode(root, QAccessible::Button, "Liste öffnen");
        QVERIFY(arrow);
        // A closed list offers no rows to a screen reader.
        QVERIFY(!findNode(root, QAccessible::ListItem, "Kollegium"));

        arrow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(list->isOpen());
        // The button's name changes with the state, so it has to be looked up under its new name.
        QVERIFY(findNode(root, QAccessible::Button, "Liste schließen"));
        QAccessibleInterface *row = findNode(root, QAccessible::ListItem, "Kollegium");
        QVERIFY(row);
        QVERIFY(row->actionInterface());
        QVERIFY(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(list->selectedIndex(), 2);
        QVERIFY(!list->isOpen());
        QCOMPARE(field->text(QAccessible::Description), "Kollegium");

        // The field's own press action opens the list as a tap on it does; disabled, nothing opens.
        field->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(list->isOpen());
        list->setEnabled(false);
        field->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!list->isOpen());
    }
};

// A GUI application is needed here, because the last cases open a window.
QTEST_MAIN(TestDropDown)
#include "tst_dropdown.moc"
