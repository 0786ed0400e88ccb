#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "features/feature_catalog.h"
#include "instruments/eyepiece_view.h"
#include "tonight/instrument_panel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TelescopeMoonView;
class TonightInstant;

// What the telescope view needs from the rest of the program.
struct TelescopeContext {
  // Every named feature (read on first use); the window keeps a reference to the list.
  std::function<const std::vector<NamedFeature>&()> features;
  // A feature clicked on the picture, shown on the map.
  std::function<void(const NamedFeature& feature)> show;
  // The observer's instrument profiles, asked for each time the window opens; may be empty.
  std::function<InstrumentLists()> instruments;
};

// "Telescope view" (Ctrl+E): the Tonight picture as large as the screen allows, for the Tonight
// instant and place, turned as the chosen instrument shows the Moon (and, when asked, as it
// stands in the sky), with the eyepiece's field and the finder's drawn to scale where the
// telescope is aimed, and the magnification and field in arc minutes and kilometres.
class TelescopeWindow : public QWidget {
  Q_OBJECT

 public:
  TelescopeWindow(TonightInstant& instant, TelescopeContext context, QWidget* parent = nullptr);

  // Recomputes for the instant and the instrument, and redraws.
  void Refresh();

  TelescopeMoonView* MoonView() const { return moon_; }
  InstrumentPanel* Instruments() const { return instruments_; }
  const MoonFigures& Figures() const { return figures_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildLayout();
  void FitOnScreen();
  void ShowField();
  void ToggleFullScreen();
  const std::vector<NamedFeature>& Sites();

  TonightInstant& instant_;
  TelescopeContext context_;
  const std::vector<NamedFeature>* sites_ = nullptr;
  MoonFigures figures_;
  ViewOrientation shownOrientation_ = ViewOrientation::SouthUp;
  bool fitted_ = false;

  TelescopeMoonView* moon_ = nullptr;
  InstrumentPanel* instruments_ = nullptr;
  QLabel* when_ = nullptr;
  QLabel* orientation_ = nullptr;
  QCheckBox* skyTurn_ = nullptr;
  QCheckBox* shadows_ = nullptr;
  QCheckBox* darken_ = nullptr;
  QCheckBox* names_ = nullptr;
  QLabel* field_ = nullptr;
  QLabel* hover_ = nullptr;
  QPushButton* fullScreen_ = nullptr;
  QPushButton* close_ = nullptr;
};
