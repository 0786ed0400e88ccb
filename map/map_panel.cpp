#include "map/map_panel.h"

#include "app/viewer.h"

MapPanel::MapPanel(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {}
