/*
 * Builds a real main window for the map tests on top of a fixture program folder, after resetting
 * global state, starting with nothing remembered, fixing the clock's date and sending program
 * messages into the `messages` list instead of showing them. The constructor does these steps
 * before the window is made, so the window is built against the fixture folder and the fixed date.
 * The helpers read the built window: its map canvas, the close-up, the enabled state of the
 * overlay controls and the information panel lines. They can also count pixels of one colour on
 * the canvas.
 */
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "map/close_up_window.h"
#include "map/cursor_readout.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "map_fixture.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

// A fresh main window on a fixture program folder, nothing remembered, messages captured.
class MapWindow {
 public:
  explicit MapWindow(const MapFixtureFolder& folder) {
    ResetGlobal();
    StartWithNothingRemembered();
    ProgramFolder::Set(folder.Path());
    Clock::SetTodayForTesting(QDate(2024, 3, 5));
    // The sink captures `this`, so it may only run while this object lives; the destructor clears
    // it.
    Messages::SetSinkForTesting([this](const QString& text) { messages.append(text); });
    viewer = std::make_unique<MainWindow>();
    panel = &viewer->Map();
  }
  ~MapWindow() {
    // The window goes first, so anything it reports while closing still reaches `messages`.
    viewer.reset();
    Messages::SetSinkForTesting({});
  }

  MapCanvas& Canvas() const { return *viewer->mapCanvas; }
  CloseUpWindow* CloseUp() const { return panel->CloseUp(); }
  bool OverlayControlsEnabled() const {
    return viewer->labelsOption->isEnabled() && viewer->imagesOption->isEnabled() &&
           viewer->chartOption->isEnabled() && viewer->sitesButton->isEnabled();
  }
  // This is not the negation of OverlayControlsEnabled: with the controls in a mixed state, both
  // return false.
  bool OverlayControlsDisabled() const {
    return !viewer->labelsOption->isEnabled() && !viewer->imagesOption->isEnabled() &&
           !viewer->chartOption->isEnabled() && !viewer->sitesButton->isEnabled();
  }
  QStringList PanelLines() const { return viewer->Information->Lines(); }
  // The window system reporting the whole main window uncovered, as after a window above it
  // went away.
  void Uncover() const {
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    QExposeEvent expose{QRegion(viewer->rect())};
    // After the window is shown and exposed, a synthetic expose event covering its whole rectangle
    // is sent to its window handle.
    QCoreApplication::sendEvent(viewer->windowHandle(), &expose);
  }
  // Pixels of a colour in a rectangle given in map units.
  int CountColour(QColor colour, double x1, double y1, double x2, double y2) const {
    const MapUnits& scale = Canvas().Scale();
    const QImage& image = Canvas().Image();
    int count = 0;
    // Both ends are included, and device coordinates are truncated by int(). `valid` skips pixels
    // off the image, so a rectangle reaching past the canvas counts only the pixels that exist.
    for (int y = int(scale.ToDeviceY(y1)); y <= int(scale.ToDeviceY(y2)); ++y) {
      for (int x = int(scale.ToDeviceX(x1)); x <= int(scale.ToDeviceX(x2)); ++x) {
        if (image.valid(x, y) && image.pixelColor(x, y) == colour) ++count;
      }
    }
    return count;
  }
  int CountColour(QColor colour) const {
    return CountColour(colour, 0, 0, MapUnits::kWidthUnits, MapUnits::kHeightUnits);
  }

  std::unique_ptr<MainWindow> viewer;
  MapSelection* panel = nullptr;
  QStringList messages;
};
