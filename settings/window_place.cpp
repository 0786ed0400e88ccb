#include "settings/window_place.h"

namespace {
// Where a title bar is grabbed, below the window's top edge: about half a title bar's height.
constexpr int kTitleGrabDepthPx = 12;
}  // namespace

bool TitleOnAvailableScreen(const QRect& frame, const QList<QRect>& availableScreens) {
  if (!frame.isValid()) return false;
  const QPoint grab(frame.center().x(), frame.top() + kTitleGrabDepthPx);
  for (const QRect& screen : availableScreens) {
    if (screen.contains(grab)) return true;
  }
  return false;
}
