#pragma once

#include <QList>
#include <QRect>

// Whether a window put back at `frame` (its outer rectangle) can be reached: the middle of its
// title strip lies on one of the screens' available areas. A window saved on a screen that is
// gone, or under a panel, is not put back there.
bool TitleOnAvailableScreen(const QRect& frame, const QList<QRect>& availableScreens);
