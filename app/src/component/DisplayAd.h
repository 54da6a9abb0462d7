#pragma once

#include "Popup.h"

#include <functional>

class Clock;
class ClockFade;
class ModelLocator;
class PropertyFileLoader;
class UrlOpener;

// The advertising overlay: a pop-up over the whole window, above the dialogs, with one advertising image
// and a close cross. Building it counts the display: the rotation moves on to the next image and today's
// count grows by one in the local database, and the image of the current index is loaded into the four
// advertising slots. It starts fully transparent; fadeIn() shows it, fadeOut() takes it away.
// The image, the cross and the back key all call the close function that the screen gave; the overlay
// never closes itself.
class DisplayAd : public Popup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the overlay is opened by screens")
    Q_PROPERTY(double crossOpacity READ crossOpacity NOTIFY crossOpacityChanged)
    Q_PROPERTY(int currentIndex READ currentIndex CONSTANT)
    Q_PROPERTY(QString link READ link CONSTANT)
public:
    static constexpr qint64 FADE_IN_MS = 500;
    static constexpr qint64 CROSS_FADE_IN_MS = 2000;
    // The toolkit's standard fade.
    static constexpr qint64 FADE_OUT_MS = 250;

    // model, loader, clock and urls must outlive the overlay; closeHandler runs on every tap that
    // closes it.
    DisplayAd(ModelLocator &model, PropertyFileLoader &loader, Clock &clock, UrlOpener &urls,
              std::function<void()> closeHandler, QObject *parent);

    double crossOpacity() const;
    // The index of the advertising image shown.
    int currentIndex() const { return m_currentIndex; }
    // The percent-decoded link of the image shown; empty when none is configured.
    QString link() const { return m_link; }
    // The decoded link of image index, as the property file names it.
    static QString decodedLink(const PropertyFileLoader &loader, int index);

    // Fades the overlay in over 500 ms, then the cross over 2000 ms; the model's adVisible is set once
    // the overlay is fully shown.
    void fadeIn();
    // Fades the overlay out from where it is and then runs done, once. A second call does nothing.
    void fadeOut(std::function<void()> done);
    bool isClosing() const { return m_closing; }
    // The screen leaves while the overlay is up: the fades stop and adVisible, if this overlay set it,
    // is cleared. The overlay does nothing more.
    void abandon();
    // Jumps to the fully shown overlay with its cross, without the fades; for stills of the overlay.
    void showFully();

    // A tap on the image: opens the link when it is a web address (http or https), then closes.
    Q_INVOKABLE void onImageClick();
    // A tap on the cross: closes.
    Q_INVOKABLE void onCloseCross();
    // The device's back key while the overlay shows: closes it; the screen below does not see the key.
    Q_INVOKABLE bool onBackKey();

signals:
    void crossOpacityChanged();

private:
    void requestClose();

    ModelLocator &m_model;
    UrlOpener &m_urls;
    std::function<void()> m_closeHandler;
    ClockFade *m_fade;
    ClockFade *m_crossFade;
    int m_currentIndex = 0;
    QString m_link;
    bool m_closing = false;
    bool m_madeVisible = false;
    std::function<void()> m_faded;
};
