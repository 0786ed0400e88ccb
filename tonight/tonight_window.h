#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "database/feature_catalog.h"
#include "ephemeris/lunar_sites.h"
#include "map/disc_view.h"
#include "tonight/tonight_day.h"

class AltitudePlot;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimeZone;
class TonightInstant;
class TonightMoonView;

// What the Tonight window needs from the rest of the program.
struct TonightContext {
  // Every named feature the program ships (read on first use).
  std::function<const std::vector<NamedFeature>&()> features;
  // A feature chosen in a list, shown on the map: a feature-table row is selected as a click
  // on the map selects it, any other feature gets the map's mark.
  std::function<void(const NamedFeature& feature)> show;
};

// "Tonight": the Moon for an instant and the stored place, as an observer going out wants it.
// Modeless; it follows its TonightInstant and redraws when that changes.
class TonightWindow : public QWidget {
  Q_OBJECT

 public:
  TonightWindow(TonightInstant& instant, TonightContext context, QWidget* parent = nullptr);

  // Recomputes and redraws everything for the instant.
  void Refresh();

  const TonightDay& Day() const { return day_; }
  const std::vector<LunarSite>& Sites() const { return sites_; }
  TonightMoonView* MoonView() const { return moon_; }
  // The sunrise and sunset lists; each item's data is the index into Sites().
  QListWidget* SunriseList() const { return sunrise_; }
  QListWidget* SunsetList() const { return sunset_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  // The first time it is shown: no larger than the screen's free area, and wholly on it.
  void FitOnScreen();
  void DateTimeEdited();
  void LoadSites();
  void ShowFigures();
  // Tonight's events and the altitude plot, marked at the shown instant.
  void ShowEvents(double shownUnixSeconds, const QTimeZone& zone);
  void ShowTerminator();
  void ShowPicture();
  void FeatureChosen(QListWidgetItem* item);

  TonightInstant& instant_;
  TonightContext context_;
  std::vector<LunarSite> sites_;
  bool sitesLoaded_ = false;
  bool fitted_ = false;
  TonightDay day_;

  QLabel* when_ = nullptr;
  QLabel* place_ = nullptr;
  QPushButton* now_ = nullptr;
  QDateTimeEdit* dateTime_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* figures_ = nullptr;
  QLabel* events_ = nullptr;
  QLabel* night_ = nullptr;
  AltitudePlot* plot_ = nullptr;
  QLabel* phases_ = nullptr;
  QLabel* libration_ = nullptr;
  QListWidget* sunrise_ = nullptr;
  QListWidget* sunset_ = nullptr;
  TonightMoonView* moon_ = nullptr;
  QComboBox* orientation_ = nullptr;
  QCheckBox* skyTurn_ = nullptr;
  QLabel* hover_ = nullptr;
};
