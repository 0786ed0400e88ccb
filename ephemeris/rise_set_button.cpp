#include "ephemeris/rise_set_button.h"

#include "app/viewer.h"

RiseSetButton::RiseSetButton(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {}
