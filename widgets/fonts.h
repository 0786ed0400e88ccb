#pragma once

#include <QFont>

// The faces the windows were designed with do not exist here; these stand in with close
// metrics. Sizes are the designed point sizes.
namespace Fonts {

// Stand-in for the designed 8.25 pt bold window font.
QFont Window(double pointSize = 8.25, bool bold = true);

// Stand-in for the small button face ("Small Fonts" 6.75 pt).
QFont Small(double pointSize = 6.75);

// Stand-in for Arial (metric-compatible).
QFont Arial(double pointSize, bool bold);

}  // namespace Fonts
