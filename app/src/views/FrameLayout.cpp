/*
 * Works out a screen's vertical layout from its edges inwards: the footer's top and the header's
 * height come first, and the content gets what remains between them.
 */
#include "FrameLayout.h"

#include "data/ModelLocator.h"

FrameLayout FrameLayout::compute(const QString &state, double dpiFactor, double screenHeight, double footerHeight,
                                 double titleStripHeight)
{
    const bool tablet = state == ModelLocator::TABLET;
    FrameLayout frame;
    // For a phone with factor 2, height 800, footer 50 and no title strip: footerY 752,
    // headerHeight 96, contentY 100, contentHeight 652.
    frame.footerY = footerHeight > 0 ? screenHeight - footerHeight + 2 : screenHeight;
    frame.headerHeight = (tablet ? TABLET_HEADER_HEIGHT : PHONE_HEADER_HEIGHT) * dpiFactor;
    frame.contentY = frame.headerHeight + (tablet ? 4 : 2) * dpiFactor;
    frame.contentHeight = frame.footerY - frame.contentY;
    if (titleStripHeight > 0)
        frame.contentHeight -= titleStripHeight + TITLE_STRIP_GAP;
    return frame;
}

QVariantMap FrameLayout::toMap() const
{
    return {{QStringLiteral("headerHeight"), headerHeight},
            {QStringLiteral("contentY"), contentY},
            {QStringLiteral("contentHeight"), contentHeight},
            {QStringLiteral("footerY"), footerY}};
}
