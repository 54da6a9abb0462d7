#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;
class ClockFade;
class UrlOpener;

// The panel that slides up after a wrong answer: the question's hint (a button that opens the hint's web
// page when it carries a link, otherwise plain text) and the button that goes on. showButtons() also
// starts the slide-in: slideProgress runs from 0 (below the screen's edge) to 1 (in place) over
// SLIDE_MS of the app's clock.
class WrongPointer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the screen that shows it")
    Q_PROPERTY(QString hintButtonLabel READ hintButtonLabel WRITE setHintButtonLabel NOTIFY changed)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY changed)
    Q_PROPERTY(QString nextButtonLabel READ nextButtonLabel WRITE setNextButtonLabel NOTIFY changed)
    Q_PROPERTY(bool nextButtonVisible READ nextButtonVisible NOTIFY changed)
    Q_PROPERTY(bool hintButtonIncludeInLayout READ hintButtonIncludeInLayout NOTIFY changed)
    Q_PROPERTY(bool hintLabelIncludeInLayout READ hintLabelIncludeInLayout NOTIFY changed)
    Q_PROPERTY(double slideProgress READ slideProgress NOTIFY slideProgressChanged)
public:
    static constexpr int SLIDE_MS = 250;

    struct Hint {
        QString shown; // the hint with every anchor element reduced to its text
        QString link;  // the first href target; null when there is none
    };
    // Reads the first href target and reduces anchors to their text; without href the hint stays as is.
    static Hint parseHint(const QString &hint);

    // urls and clock must outlive the pointer.
    WrongPointer(UrlOpener &urls, Clock &clock, QObject *parent = nullptr);

    QString hintButtonLabel() const { return m_hintButtonLabel; }
    void setHintButtonLabel(const QString &label);
    QString link() const { return m_link; }
    void setLink(const QString &link);
    QString nextButtonLabel() const { return m_nextButtonLabel; }
    void setNextButtonLabel(const QString &label);
    bool nextButtonVisible() const { return m_nextButtonVisible; }
    bool hintButtonIncludeInLayout() const { return m_hintButtonIncludeInLayout; }
    bool hintLabelIncludeInLayout() const { return m_hintLabelIncludeInLayout; }
    double slideProgress() const;

    // Shows the hint in its form and the button that goes on, and slides the panel in.
    Q_INVOKABLE void showButtons();
    // Opens the hint's link in the browser.
    Q_INVOKABLE void onHintButton();
    // The button that goes on was tapped.
    Q_INVOKABLE void onNextButton() { emit nextClicked(); }

signals:
    void changed();
    void slideProgressChanged();
    // The player goes on: to a new game or to name entry, as the game screen decided.
    void nextClicked();

private:
    UrlOpener &m_urls;
    ClockFade *m_slide;
    QString m_hintButtonLabel;
    QString m_link;
    QString m_nextButtonLabel = QStringLiteral("weiter");
    bool m_nextButtonVisible = false;
    bool m_hintButtonIncludeInLayout = true;
    bool m_hintLabelIncludeInLayout = false;
};
