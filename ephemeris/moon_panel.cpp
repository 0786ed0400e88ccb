#include "ephemeris/moon_panel.h"

#include "app/viewer.h"

MoonPanel::MoonPanel(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {}
