#pragma once

#include <QWidget>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "features/feature_catalog.h"
#include "map/disc_view.h"
#include "tonight/tonight_day.h"

class AltitudePlot;
class LightAndLibration;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimeZone;
class TerminatorLists;
class TonightInstant;
class TonightMoonView;
class TonightPlanning;

// The observing log, where the program has one.
struct TonightLogHooks {
  std::function<void()> openLog;
  // A new entry for a feature (an index into the features).
  std::function<void(std::size_t feature)> logFeature;
  // The programme whose unseen items the terminator lists mark, and those items (indices into
  // the features); an empty name for none.
  std::function<std::pair<QString, std::set<std::size_t>>()> programmeMarks;
};

// What the Tonight window needs from the rest of the program.
struct TonightContext {
  // Every named feature the program ships (read on first use). The window keeps a reference to
  // the list, which must outlive it.
  std::function<const std::vector<NamedFeature>&()> features;
  // A feature chosen in a list, shown on the map: a feature-table row is selected as a click
  // on the map selects it, any other feature gets the map's mark.
  std::function<void(const NamedFeature& feature)> show;
  // The feature selected or found on the map, as an index into features(); none without.
  std::function<std::optional<std::size_t>()> mapFeature;
  // Opens the telescope view; without it the window offers none.
  std::function<void()> openTelescope;
  TonightLogHooks log;
};

// "Tonight": the Moon for an instant and the stored place, as an observer going out wants it.
// Modeless; it follows its TonightInstant and redraws when that changes.
class QHBoxLayout;

class TonightWindow : public QWidget {
  Q_OBJECT

 public:
  TonightWindow(TonightInstant& instant, TonightContext context, QWidget* parent = nullptr);
  ~TonightWindow() override;

  // Recomputes and redraws everything for the instant.
  void Refresh();

  const TonightDay& Day() const { return day_; }
  // The catalogue's features, in its order, once the window has first been refreshed.
  const std::vector<NamedFeature>& Sites() const;
  TonightMoonView* MoonView() const { return moon_; }
  TonightPlanning* Planning() const { return planning_; }
  LightAndLibration* Light() const { return light_; }
  // The sunrise and sunset lists; each item's data is the index into Sites().
  QListWidget* SunriseList() const;
  QListWidget* SunsetList() const;
  // Saves the shown Moon (instant, orientation, shadows) at kSavedPicturePixels through a
  // temporary file; false with a message naming the file.
  bool SaveMoonPicture(const QString& path, QString* problem);

  static constexpr int kSavedPicturePixels = 1024;

 protected:
  void showEvent(QShowEvent* event) override;
  // The planning windows close with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  QHBoxLayout* PictureRow();
  void SavePicture();
  // The first time it is shown: no larger than the screen's free area, and wholly on it.
  void FitOnScreen();
  void DateTimeEdited();
  // The date and time box set to a local time, to the minute, without its signal; ShowInBox
  // leaves it alone while the user types in it.
  void ShowInBox(const QDateTime& local);
  void SetBox(const QDateTime& local);
  void LoadSites();
  void ShowFigures();
  // Tonight's events and the altitude plot, marked at the shown instant.
  void ShowEvents(Instant shown, const QTimeZone& zone);
  void ShowTerminator();
  void ShowPicture();
  void FeatureChosen(std::size_t siteIndex);
  void SiteChosen(int siteIndex);

  TonightInstant& instant_;
  TonightContext context_;
  const std::vector<NamedFeature>* sites_ = nullptr;  // the catalogue's, read on first refresh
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
  TerminatorLists* terminator_ = nullptr;
  LightAndLibration* light_ = nullptr;
  TonightMoonView* moon_ = nullptr;
  QComboBox* orientation_ = nullptr;
  QCheckBox* skyTurn_ = nullptr;
  QCheckBox* shadows_ = nullptr;
  QPushButton* savePicture_ = nullptr;
  QPushButton* telescope_ = nullptr;
  QLabel* hover_ = nullptr;
  TonightPlanning* planning_ = nullptr;
};
