#pragma once

#include <QString>

class QWidget;
class TelescopeWindow;
class MainWindow;
class WindowLauncher;

// What the program remembers of its windows and options between runs (the settings file of
// settings/settings_store.h). Restored as the main window is made, each through the same
// path the user's own click takes, and saved as the user changes it. The place is remembered
// by the location dialog itself.
namespace Remembered {

// Before the main window first shows: the place, the Options switches, night vision,
// Sunlight and the main window's place on the desktop; then follows their changes. A problem
// with the settings file is said once, in a message naming it.
void Restore(MainWindow& viewer, WindowLauncher& launcher);

// Night vision as it was left, before the first window (the splash) shows.
void RestoreNightVision();

// The Options switches as they now act (after OK or "Remote Control Only").
void SaveOptions();

// "Reset Rise/Set Location": the next run asks for the place too.
void ForgetPlace();

// Puts a window back where it was last closed (when that is on a screen) and remembers where
// it is closed this time. `key` names it in the file.
void KeepGeometry(QWidget& window, const QString& key);

// The Tonight window: its geometry and the picture's orientation.
void KeepTonight(QWidget& window);

// The telescope view: its geometry, the instrument's figures and the view's switches.
void KeepTelescope(TelescopeWindow& window);

}  // namespace Remembered
