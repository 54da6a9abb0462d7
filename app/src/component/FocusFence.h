#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An item that, while active, keeps the keyboard inside it: Tab and Shift+Tab cycle through the tab stops
// among its descendants in their order, and no other key reaches an item outside it. The window's
// shortcuts (the back key) still act, as they are matched before a key reaches any item. A modal dialog and
// a glass pane are fences; with no tab stop inside, a fence takes the focus itself and swallows the keys.
//
// On activation the focus moves into the fence: to initialFocus when that is a tab stop inside it, else to
// the item inside that has focus: true within its focus scopes, else to its first control (for a dialog the
// close control, the step that changes least). A control shows its focus frame only once reached by a key;
// a plain tab stop (a tap area) would show it at once, so with no control inside the fence holds the focus
// itself until the first Tab. On deactivation it goes back to the item that held it before, if that item still
// exists and can take it. When fences are active at once, the one of the highest level decides (the pop-ups
// lie above the screens), and among those the one activated last; a fence that does not decide leaves the
// focus where it is.
class FocusFence : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem *initialFocus READ initialFocus WRITE setInitialFocus NOTIFY initialFocusChanged)
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool blocking READ isBlocking WRITE setBlocking NOTIFY blockingChanged)
public:
    explicit FocusFence(QQuickItem *parent = nullptr);
    ~FocusFence() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);
    QQuickItem *initialFocus() const { return m_initialFocus; }
    void setInitialFocus(QQuickItem *item);
    // A blocking fence (a glass pane, a modal pop-up) takes the keyboard also when it holds no tab stop;
    // a non-blocking one (a non-modal pop-up) only when it holds one, so a transient notice leaves the keys
    // with the screen. True unless set.
    bool isBlocking() const { return m_blocking; }
    void setBlocking(bool blocking);
    int level() const { return m_level; }
    void setLevel(int level);

    // Whether item is the fence or lies inside it.
    bool encloses(const QQuickItem *item) const;
    // The tab stop that Tab (forward) or Shift+Tab leads to from `from`, wrapping inside the fence; null
    // when the fence holds none.
    QQuickItem *nextTabStop(QQuickItem *from, bool forward) const;

signals:
    void activeChanged();
    void initialFocusChanged();
    void levelChanged();
    void blockingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;

private:
    void engage();
    void release();
    void focusInside();
    bool isTabStopInside(const QQuickItem *item) const;
    bool decides() const;
    // The first tab stop inside that is a Quick Controls control; null when there is none.
    QQuickItem *firstControl() const;
    // The fence that decides the keys of window; null when none is engaged there.
    static FocusFence *decider(const QQuickWindow *window);

    bool m_active = false;
    int m_level = 0;
    bool m_blocking = true;
    bool m_engaged = false;
    QPointer<QQuickItem> m_initialFocus;
    QPointer<QQuickItem> m_previousFocus;
    bool m_previousByKeyboard = false;
    QPointer<QQuickWindow> m_window;
};
