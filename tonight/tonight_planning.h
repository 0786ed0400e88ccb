#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "features/feature_catalog.h"
#include "tonight/observing_sheet.h"

class EphemerisWindow;
class FeaturePlanWindow;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QWidget;
class TonightInstant;
class TonightWindow;

// What the Tonight window offers for planning: "When to see it..." for the chosen feature,
// "Ephemeris table..." and "Print sheet...". The windows are made on first use and kept.
class TonightPlanning : public QObject {
  Q_OBJECT

 public:
  using Features = std::function<const std::vector<NamedFeature>&()>;

  TonightPlanning(TonightWindow& window, TonightInstant& instant, Features features);

  // The row of buttons, for the window's layout.
  QHBoxLayout* MakeButtons();
  // A terminator list: its items name features (data: index into the features); a context
  // menu offers the plan, and the last item clicked is the chosen feature.
  void AttachList(QListWidget* list);
  // The feature selected or found on the map, as an index into the features; the plan opens
  // on it before any list's choice.
  void SetMapFeature(std::function<std::optional<std::size_t>()> mapFeature) {
    mapFeature_ = std::move(mapFeature);
  }

  // "Log..." beside "When to see it...", and "Log this..." on a list's row; no button or
  // entry without them.
  void SetLog(std::function<void()> openLog, std::function<void(std::size_t)> logFeature) {
    openLog_ = std::move(openLog);
    logFeature_ = std::move(logFeature);
  }

  // Opens the plan, for the feature when given (else the chosen one, else an empty name box).
  FeaturePlanWindow* OpenPlan(std::optional<std::size_t> feature = std::nullopt);
  EphemerisWindow* OpenTable();
  // The sheet for the instant shown, with the plan window's feature when it has one.
  ObservingSheet Sheet() const;
  void PrintSheet();
  // Closes the plan and the table with the Tonight window.
  void CloseWindows();

 private:
  TonightWindow& window_;
  TonightInstant& instant_;
  Features features_;
  std::optional<std::size_t> chosen_;
  std::function<std::optional<std::size_t>()> mapFeature_;
  std::function<void()> openLog_;
  std::function<void(std::size_t)> logFeature_;
  QPointer<FeaturePlanWindow> plan_;
  QPointer<EphemerisWindow> table_;
};
