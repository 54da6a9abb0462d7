#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// The soft keyboard of a touch screen, as far as a screen has to move out of its way. A screen names
// the text fields whose keyboard concerns it with watch(); the keyboard then reports, for those fields
// only, that it opened (with its top edge) and that it closed. Where no keyboard covers the screen (a
// desktop without an input method that draws one) nothing is ever reported, so a screen behaves there
// as if the keyboard never opened.
//
// A field is the object that stands for the text field (an OrvoInput); the facility holds no
// ownership and forgets a field when it is destroyed. Reports arrive on the UI thread; a screen
// connects with itself as context, so that nothing reaches it once it has gone.
class SoftKeyboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // How far a screen moves up so that a control stays above the keyboard, from the control's top y and
    // height h and the keyboard's top edge k, all in screen coordinates: y + h - k when k is not 0 and
    // y + h is greater than k, else 0; never more than y, so the control's top stays on the screen, and
    // never below 0.
    static double shiftFor(double y, double h, double k);

    // Reports the keyboard of field from now on, until field is destroyed. Watching a field twice is
    // watching it once.
    virtual void watch(QObject *field);
    bool isWatched(const QObject *field) const;

signals:
    // The keyboard opened (or moved) for a watched field; keyboardTop is its top edge in screen
    // coordinates, 0 when the device does not tell.
    void opened(QObject *field, double keyboardTop);
    // The keyboard closed for a watched field.
    void closed(QObject *field);

private:
    QList<QPointer<QObject>> m_fields;
};

// The keyboard that Qt's input method reports (QGuiApplication::inputMethod()): a phone's own soft
// keyboard, and on a desktop an input method that draws one (Qt's virtual keyboard). Without such an
// input method, as on most desktops, nothing is reported.
//
// It reports for the watched field whose drawn text field holds the focus; the focused item names its
// field in its property "field" (as OrvoInputField does). Its top edge is the top of the input
// method's keyboard rectangle, in the window's coordinates, which are the screen's; 0 while the input
// method gives no rectangle (a floating keyboard). It opens when the input method turns visible over a
// watched field, moves when the rectangle changes, and closes when the input method hides or the focus
// leaves the field; the focus going from one watched field to another closes the first and opens the
// second. Without an application object of the GUI it reports nothing.
class InputMethodSoftKeyboard : public SoftKeyboard
{
    Q_OBJECT
public:
    using SoftKeyboard::SoftKeyboard;
    void watch(QObject *field) override;

private:
    void listen();
    void update();
    // The watched field that the focused item stands for; null when none.
    QObject *focusedField() const;

    bool m_listening = false;
    // The field the keyboard was last reported open for, and the edge reported.
    QPointer<QObject> m_open;
    double m_top = 0;
};

// A keyboard that tests open and close by hand, for the fields watched.
class ScriptedSoftKeyboard : public SoftKeyboard
{
    Q_OBJECT
public:
    using SoftKeyboard::SoftKeyboard;
    // Reports opened (or closed) when field is watched; returns whether it was.
    bool open(QObject *field, double keyboardTop);
    bool close(QObject *field);
};
