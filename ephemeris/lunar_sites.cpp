#include "ephemeris/lunar_sites.h"
#include "features/feature_light.h"
#include "text/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {
using Constants::kPi;

constexpr double kDeg = kPi / 180;
// Shadows read best with the Sun a couple of degrees up; the weight halves 4 degrees away.
constexpr double kMostStrikingSunDeg = 2.0;
constexpr double kStrikingWidthDeg = 4.0;
constexpr double kSmallestSizeKm = 1.0;  // features without a size still count
// A site counts as near the limb beyond this arc from the mean centre of the disc.
constexpr double kNearLimbArcDeg = 70.0;
constexpr double kVisibleArcDeg = 90.0;
// Sites within this turn of the favoured direction, seen from the centre of the disc, belong to
// that limb (the eight limb names are 45 degrees apart).
constexpr double kLimbHalfWidthDeg = 60.0;
// "Brought into view" names what a small telescope shows at the limb: maria, ranges and craters
// from this size, turned toward us by at least this much.
constexpr double kBroughtIntoViewKm = 60.0;
constexpr double kBroughtIntoViewGainDeg = 2.0;

double Wrap360(double deg) {
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

// The angle between the two unit vectors: exact at 0 and 180 where the arc cosine loses
// digits.
double ArcDeg(double lat1, double lon1, double lat2, double lon2) {
  const double a[3] = {std::cos(lat1 * kDeg) * std::cos(lon1 * kDeg),
                       std::cos(lat1 * kDeg) * std::sin(lon1 * kDeg), std::sin(lat1 * kDeg)};
  const double b[3] = {std::cos(lat2 * kDeg) * std::cos(lon2 * kDeg),
                       std::cos(lat2 * kDeg) * std::sin(lon2 * kDeg), std::sin(lat2 * kDeg)};
  const double cross =
      std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
  return std::atan2(cross, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / kDeg;
}

double SunAltitudeAtSiteDeg(double latDeg, double lonDeg, double subsolarLatDeg,
                            double subsolarLonDeg) {
  return 90 - ArcDeg(latDeg, lonDeg, subsolarLatDeg, subsolarLonDeg);
}

bool FacesTheEarth(double latDeg, double lonDeg, const MoonFigures& m) {
  // Less than a quarter turn from the sub-Earth point.
  return ArcDeg(latDeg, lonDeg, m.librationLatDeg, m.librationLonDeg) < kVisibleArcDeg;
}

std::vector<TerminatorEntry> FeaturesOnTerminator(const std::vector<NamedFeature>& sites,
                                                  const MoonFigures& m) {
  std::vector<TerminatorEntry> entries;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const NamedFeature& site = sites[i];
    if (!FacesTheEarth(site.latDeg, site.lonDeg, m)) continue;
    const double altitude =
        SunAltitudeAtSiteDeg(site.latDeg, site.lonDeg, m.subsolarLatDeg, m.subsolarLonDeg);
    if (!(altitude >= kTerminatorLowestSunDeg && altitude <= kTerminatorWidestSunDeg)) continue;
    const FeatureLight light = LightOf(site);
    if (altitude > std::max(kTerminatorHighestSunDeg, light.interestHighDeg)) continue;
    // The Sun moves west over the Moon: a site with the Sun to its east is in its morning.
    const bool morning = std::sin((m.subsolarLonDeg - site.lonDeg) * kDeg) > 0;
    const double offset = (altitude - kMostStrikingSunDeg) / kStrikingWidthDeg;
    const double size = std::max(site.diameterKm, kSmallestSizeKm);
    entries.push_back({i, altitude, morning ? TerminatorSide::Sunrise : TerminatorSide::Sunset,
                       size / (1 + offset * offset), light.IsBest(altitude)});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const TerminatorEntry& a, const TerminatorEntry& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return sites[a.siteIndex].name < sites[b.siteIndex].name;
                   });
  return entries;
}

LimbFavour FavouredLimb(const std::vector<NamedFeature>& sites, const MoonFigures& m) {
  LimbFavour favour;
  const double lat = m.librationLatDeg, lon = m.librationLonDeg;
  favour.amountDeg = ArcDeg(0, 0, lat, lon);
  // Direction on the disc from the mean centre toward the sub-Earth point, from north toward
  // selenographic east.
  const double bearing = Wrap360(std::atan2(lon, lat) / kDeg);
  static const std::array<const char*, 8> kNames = {"north", "north-east", "east", "south-east",
                                                    "south", "south-west", "west", "north-west"};
  favour.limb = favour.amountDeg > 0 ? kNames[static_cast<int>(std::lround(bearing / 45)) % 8] : "";
  // Selenographic east lies toward the sky's west, so the bearing turns the other way on the sky.
  favour.positionAngleDeg = Wrap360(m.axisPositionAngleDeg - bearing);

  std::vector<std::pair<double, std::size_t>> helped;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const NamedFeature& site = sites[i];
    if (site.diameterKm < kBroughtIntoViewKm || site.observerKind == FeatureKind::LandingSite)
      continue;
    const double meanArc = ArcDeg(0, 0, sites[i].latDeg, sites[i].lonDeg);
    const double arcNow = ArcDeg(lat, lon, sites[i].latDeg, sites[i].lonDeg);
    const double siteLat = sites[i].latDeg * kDeg, siteLon = sites[i].lonDeg * kDeg;
    const double siteBearing =
        std::atan2(std::cos(siteLat) * std::sin(siteLon), std::sin(siteLat)) / kDeg;
    const bool onThatLimb =
        std::fabs(std::remainder(siteBearing - bearing, 360.0)) <= kLimbHalfWidthDeg;
    if (onThatLimb && meanArc > kNearLimbArcDeg && meanArc - arcNow >= kBroughtIntoViewGainDeg &&
        arcNow < kVisibleArcDeg) {
      helped.push_back({site.diameterKm, i});
    }
  }
  std::stable_sort(helped.begin(), helped.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return sites[a.second].name < sites[b.second].name;
  });
  std::vector<std::string_view> named;
  for (const auto& h : helped) {
    const std::string_view name = sites[h.second].name;
    if (std::find(named.begin(), named.end(), name) != named.end()) continue;
    named.push_back(name);
    favour.sitesBroughtIntoView.push_back(h.second);
  }
  return favour;
}
