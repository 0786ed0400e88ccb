#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/moon_geometry.h"
#include "ephemeris/precise_moon.h"

// When a feature can be seen well from a place: the spans when, there, the sky is dark, the
// Moon stands high enough, the Sun at the feature is low enough for long shadows but up, and the
// feature faces us: away from the limb, or turned toward us by libration.

struct PlanConditions {
  double darkSunDeg = -6.0;     // the Sun's centre below this at the observer (civil dusk)
  double lowestMoonDeg = 15.0;  // the Moon's centre at least this high (refraction included)
  // The Sun at the feature between these; by default the band its light is worth a look in
  // (LightOf: 1 to 12 degrees for most, to about 20 for big showpieces).
  std::optional<double> lowestFeatureSunDeg;
  std::optional<double> highestFeatureSunDeg;
  double largestLimbArcDeg = 80.0;  // the feature this close to the sub-Earth point at most,
  // unless libration turns it toward us by at least this much with its near edge within the
  // second arc: how the limb's features are seen at all.
  double leastLibrationGainDeg = 5.0;
  double largestLibratedArcDeg = 85.0;
  double shortestMinutes = 20.0;  // shorter spans are left out
};

struct PlanWindow {
  Instant start;
  Instant end;
  TerminatorSide side = TerminatorSide::Sunrise;
  double featureSunStartDeg = 0.0;  // the Sun's altitude at the feature
  double featureSunEndDeg = 0.0;
  double moonAltitudeMaxDeg = 0.0;
  double colongitudeStartDeg = 0.0;
  // The sub-Earth point at the start, and how far libration turns the feature toward us then
  // (its arc from the mean centre of the disc less its arc from the sub-Earth point).
  double librationLatDeg = 0.0;
  double librationLonDeg = 0.0;
  double turnedTowardUsDeg = 0.0;
  // Only libration brings it into view: it lies beyond the plain limb rule at the start.
  bool byLibration = false;
  // Minutes of the window with the Sun in the feature's best band, and the window's place among
  // all the plan's windows by that (1 the best).
  double bestMinutes = 0.0;
  int rank = 0;
  // Enough of the window in the best band to say so.
  bool AtBest() const;
};

// The plan's whole span is [from, from + days). Windows are in time order,
// clipped to the span, their ends settled to within kPlanEdgeSeconds. Nothing for non-finite
// input or a span that is not positive.
constexpr double kPlanEdgeSeconds = 30.0;
constexpr double kPlanLongestDays = 400.0;
// A window counts as at the feature's best with this much of it in the best band (or half of a
// shorter one).
constexpr double kAtBestMinutes = 30.0;

std::vector<PlanWindow> PlanFeature(const NamedFeature& feature, const ObserverSite& site,
                                    Instant from, double days,
                                    const PlanConditions& conditions = {});

// The four figures the plan tests at one instant.
struct PlanSample {
  double observerSunDeg = 0.0;  // geometric, centre
  double moonAltitudeDeg = 0.0;
  double featureSunDeg = 0.0;
  double limbArcDeg = 0.0;  // from the geocentric sub-Earth point
  double subsolarLonDeg = 0.0;
  double colongitudeDeg = 0.0;
  double subEarthLatDeg = 0.0;
  double subEarthLonDeg = 0.0;
};

PlanSample SamplePlan(const NamedFeature& feature, const ObserverSite& site, Instant instant);

// The same along a search: the Earth's orientation is made again only once a day. The feature
// must outlive the sampler.
class PlanSampler {
 public:
  PlanSampler(const NamedFeature& feature, const ObserverSite& site);
  PlanSample At(double unixSeconds);
  // The Moon's apparent altitude alone.
  double MoonAltitudeAt(double unixSeconds);

 private:
  double MoonAltitude(const EarthFrame& frame, Instant instant, const Vector3& moon) const;

  const NamedFeature& feature_;
  ObserverPlace place_;
  DailyEarthFrame frames_;
};

// Why a plan came out empty: which of its conditions never held over the span, on their own,
// and whether the ones at the Moon (light and libration) and those at the observer (dark sky,
// Moon high) ever held together. Sampled every kDiagnosisStepMinutes.
struct PlanDiagnosis {
  bool faces = false;       // the limb rule or libration
  bool featureLit = false;  // the Sun in the feature's band
  bool dark = false;
  bool moonHigh = false;
  bool atTheMoon = false;      // faces and lit at once
  bool atTheObserver = false;  // dark with the Moon high at once
};
constexpr double kDiagnosisStepMinutes = 15.0;

PlanDiagnosis DiagnosePlan(const NamedFeature& feature, const ObserverSite& site, Instant from,
                           double days, const PlanConditions& conditions = {});

// One sentence naming what never holds, for a plan without windows; the band figures in it are
// the feature's own.
std::string NoWindowReason(const PlanDiagnosis& diagnosis, const NamedFeature& feature,
                           const PlanConditions& conditions = {});
