#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "features/feature_catalog.h"
#include "tonight/instrument_panel.h"
#include "tonight/tonight_window.h"

class QCheckBox;
class QDateTime;
class QPushButton;
class SunlightShading;
class TelescopeWindow;
class TonightInstant;
class TonightWindow;
class MainWindow;

// "Sunlight 21:00 24 Apr": the Sunlight box's caption while on, the instant in the place's clock.
QString SunlightCaption(const QDateTime& local);

// The Tonight features on the main window: the "Sunlight" box and the "Tonight" button in the
// strip under the map, Ctrl+T, and the shared Tonight instant that follows the stored Rise/Set
// place and the main window's date steps.
class TonightControls : public QObject {
  Q_OBJECT

 public:
  explicit TonightControls(MainWindow& viewer);
  ~TonightControls() override;

  // Shows the Tonight window (made on first use) and brings it forward.
  void OpenTonight();
  // The same for the telescope view (Ctrl+E).
  void OpenTelescope();

  QCheckBox* SunlightCheck() const { return sunlight_; }
  QPushButton* TonightButton() const { return button_; }
  TonightInstant& Instant() const { return *instant_; }
  SunlightShading& Sunlight() const { return *shading_; }
  TonightWindow* Window() const;
  TelescopeWindow* Telescope() const;

  // The feature selected or found on the map, as an index into Features().
  std::optional<std::size_t> MapFeature();

  // Every named feature, as the map's catalog holds them.
  const std::vector<NamedFeature>& Features();

  // The observing log's hooks, handed to the Tonight window when it is made.
  void SetLogHooks(TonightLogHooks hooks) { logHooks_ = std::move(hooks); }
  // The observer's instrument profiles, which the telescope view offers (the log's).
  void SetInstrumentProfiles(std::function<InstrumentLists()> profiles) {
    instrumentProfiles_ = std::move(profiles);
  }

 private:
  void ShowSunlightInstant();

  MainWindow& viewer_;
  void AddSunlightOptions();

  QCheckBox* sunlight_ = nullptr;
  QPushButton* button_ = nullptr;
  TonightInstant* instant_ = nullptr;
  SunlightShading* shading_ = nullptr;
  QPointer<TonightWindow> window_;
  QPointer<TelescopeWindow> telescope_;
  TonightLogHooks logHooks_;
  std::function<InstrumentLists()> instrumentProfiles_;
};
