#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ModelConfig;

// The drop-down list for touch screens: a one-line field that shows the selected item's title, with an
// arrow button at its right end that opens the list of all items below the field. QML draws it
// (component/DropDown.qml) and forwards taps; the rules live here.
//
// - The open list is at most MAX_ROWS rows high (fewer for a shorter list) and scrolls by touch.
// - A row is chosen only by a completed tap (pick()), never by touching down (pressRow() only marks
//   the row), so that a finger that scrolls the list chooses nothing.
// - Opened, the list starts at the selected row, or so that its last rows fill it when the selected
//   row is among the last ones.
// - Drawn at the opacity of the property inputBackgroundAlpha (1 when absent) while enabled and at
//   DISABLED_OPACITY while disabled; the arrow button takes the colour of inputBackgroundColor.
// - A disabled list does not open, and an open list closes when disabled.
//
// selectedIndexChanged fires on every change of the selection; picked() only when the player chose
// another row.
class DropDownList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the screen that shows it")
    Q_PROPERTY(QStringList titles READ titles NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(int visibleRows READ visibleRows NOTIFY itemsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(int firstVisibleRow READ firstVisibleRow NOTIFY firstVisibleRowChanged)
    Q_PROPERTY(int pressedRow READ pressedRow NOTIFY pressedRowChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(QColor arrowColor READ arrowColor CONSTANT)
public:
    static constexpr int MAX_ROWS = 4;
    static constexpr double DISABLED_OPACITY = 0.5;

    // Reads the opacity and the arrow's colour from config once; config need not outlive the list.
    explicit DropDownList(const ModelConfig &config, QObject *parent = nullptr);

    // The items, each shown by its title: a text is its own title; a QVariantMap or a Q_GADGET value
    // (a HighscoreGroupRecord) gives its "title". The first item is selected (none when empty) and the
    // list closes; picked() does not fire.
    void setItems(const QVariantList &items);
    QVariantList items() const { return m_items; }
    QStringList titles() const { return m_titles; }
    int count() const { return int(m_items.size()); }
    // Rows the open list shows: the number of items, at most MAX_ROWS.
    int visibleRows() const;

    // -1 when the list is empty; setSelectedIndex() ignores an index outside the items.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // The selected item as given to setItems(); invalid when none.
    QVariant selectedItem() const { return m_items.value(m_selectedIndex); }
    QString selectedTitle() const { return m_titles.value(m_selectedIndex); }

    bool isOpen() const { return m_open; }
    // The row at the top of the list when it opened.
    int firstVisibleRow() const { return m_firstVisibleRow; }
    // The row under a finger that is down; -1 when none.
    int pressedRow() const { return m_pressedRow; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    double opacity() const { return m_enabled ? m_alpha : DISABLED_OPACITY; }
    QColor arrowColor() const { return m_arrowColor; }

    // The field or its arrow button was tapped: opens the list (when enabled and not empty), or closes it.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void close();
    // A finger went down on a row of the open list: the row is marked, nothing is chosen.
    Q_INVOKABLE void pressRow(int row);
    // The finger went up or began to scroll the list: the mark goes.
    Q_INVOKABLE void releasePress();
    // A completed tap on a row (or a screen reader's press action on it): the row is selected and the
    // list closes. Ignored for a row outside the items, or while the list is closed or disabled.
    Q_INVOKABLE void pick(int row);

signals:
    void itemsChanged();
    void selectedIndexChanged();
    void openChanged();
    void firstVisibleRowChanged();
    void pressedRowChanged();
    void enabledChanged();
    void opacityChanged();
    // The player chose another row than the one selected.
    void picked(int index);

private:
    void setOpen(bool open);
    void setPressedRow(int row);

    QVariantList m_items;
    QStringList m_titles;
    int m_selectedIndex = -1;
    bool m_open = false;
    int m_firstVisibleRow = 0;
    int m_pressedRow = -1;
    bool m_enabled = true;
    double m_alpha = 1;
    QColor m_arrowColor;
};
