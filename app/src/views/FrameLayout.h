#pragma once

#include <QString>
#include <QVariantMap>

// Where a screen's header, content and footer go, for one layout state and screen height. Heights and
// gaps are in units of 160 dpi, times the DPI factor.
struct FrameLayout {
    static constexpr double PHONE_HEADER_HEIGHT = 48;
    static constexpr double TABLET_HEADER_HEIGHT = 75;
    static constexpr double TITLE_STRIP_GAP = 12;

    double headerHeight = 0;
    double contentY = 0;
    double contentHeight = 0;
    double footerY = 0;

    // footerHeight 0: the screen has no footer, and the content reaches the bottom.
    // titleStripHeight 0: the screen has no title strip above its content.
    static FrameLayout compute(const QString &state, double dpiFactor, double screenHeight, double footerHeight,
                               double titleStripHeight);
    QVariantMap toMap() const;
};
