#include "app/window_launcher.h"

#include "app/viewer.h"

WindowLauncher::WindowLauncher(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {}
