#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "ephemeris/libration_windows.h"
#include "ephemeris/light_events.h"
#include "ephemeris/night_events.h"

class QLabel;
class QTimeZone;

// Tonight's light effects (when each begins and ends, and when the place sees it) and the limb
// features libration favours in the coming month. A limb feature's name opens its plan.
class LightAndLibration : public QWidget {
  Q_OBJECT

 public:
  explicit LightAndLibration(QWidget* parent = nullptr);

  // The night shown, its place and clock, and the catalogue; the month's list is worked out
  // again only for a new day or place.
  void Show(const NightWindow& night, const ObserverSite& site, const QTimeZone& zone,
            const std::vector<NamedFeature>& sites);

  const std::vector<LightEvent>& Events() const { return events_; }
  const std::vector<FavouredLimbFeature>& Favoured() const { return favoured_; }

  // Days the libration list looks ahead.
  static constexpr double kLibrationListDays = 30.0;

 signals:
  void PlanRequested(std::size_t siteIndex);

 private:
  std::vector<LightEvent> events_;
  std::vector<FavouredLimbFeature> favoured_;
  std::optional<double> favouredDay_;
  const std::vector<NamedFeature>* favouredSites_ = nullptr;

  QLabel* eventsLabel_ = nullptr;
  QLabel* librationLabel_ = nullptr;
};
