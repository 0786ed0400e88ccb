#include "ephemeris/terminator_ranking.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "features/feature_light.h"

namespace {

// Light factor at the edges of the terminator band: a rim catching the first light, or shadows
// already short.
constexpr double kLightAtLowestSun = 0.3;
constexpr double kLightAtHighestSun = 0.4;
// Size scale of the diminishing returns for size, km: 10 km counts ln 2, 300 km ln 31.
constexpr double kSizeScaleKm = 10.0;
// A guide's feature gains or loses at most this much for its size: its weight already says how
// grand it is.
constexpr double kGuideSizeSpread = 0.2;
constexpr double kGuideTypicalKm = 60.0;
constexpr double kGuideSizeExponent = 0.15;
// Size assumed for a feature without one.
constexpr double kUnknownSizeKm = 10.0;
// What a feature near a pole keeps of its score, and how much libration toward it gives back:
// turned this far toward us, it counts fully.
constexpr double kPolarKeeps = 0.3;
constexpr double kPolarFavouredByDeg = 5.0;

// Full in the feature's best band, less toward the edges of the terminator band.
double LightFactor(double sunAltitudeDeg, const FeatureLight& light) {
  const double bestLow = std::max(light.bestLowDeg, kTerminatorLowestSunDeg + 1);
  if (sunAltitudeDeg < bestLow) {
    const double t =
        (sunAltitudeDeg - kTerminatorLowestSunDeg) / (bestLow - kTerminatorLowestSunDeg);
    return kLightAtLowestSun + (1 - kLightAtLowestSun) * std::clamp(t, 0.0, 1.0);
  }
  if (sunAltitudeDeg <= light.bestHighDeg) return 1.0;
  const double top = std::max(light.interestHighDeg, light.bestHighDeg + 1);
  const double t = (sunAltitudeDeg - light.bestHighDeg) / (top - light.bestHighDeg);
  return 1 - (1 - kLightAtHighestSun) * std::clamp(t, 0.0, 1.0);
}

double PolarFactor(const NamedFeature& site, const MoonFigures& m) {
  const double t = (std::fabs(site.latDeg) - kPolarLoweringFromDeg) /
                   (kPolarLoweringFullDeg - kPolarLoweringFromDeg);
  if (t <= 0) return 1.0;
  const double lowered = 1 - (1 - kPolarKeeps) * std::min(t, 1.0);
  const double turnedToUs = ArcDeg(0, 0, site.latDeg, site.lonDeg) -
                            ArcDeg(m.librationLatDeg, m.librationLonDeg, site.latDeg, site.lonDeg);
  const double favour = std::clamp(turnedToUs / kPolarFavouredByDeg, 0.0, 1.0);
  return lowered + (1 - lowered) * favour;
}

// Relief that features of a kind show in low sun when no guide names them.
double KindWeight(FeatureKind kind) {
  switch (kind) {
    case FeatureKind::Crater:
      return 0.7;
    case FeatureKind::MountainRange:
      return 0.8;
    case FeatureKind::Valley:
      return 0.8;
    case FeatureKind::Scarp:
      return 0.8;
    case FeatureKind::Mountain:
      return 0.6;
    case FeatureKind::Cape:
      return 0.6;
    case FeatureKind::Rille:
      return 0.5;
    case FeatureKind::CraterChain:
      return 0.5;
    case FeatureKind::Ridge:
      return 0.35;
    case FeatureKind::Plain:
      return 0.3;
    case FeatureKind::AlbedoFeature:
      return 0.2;
    default:
      return 0.4;
  }
}

double SizeScore(double diameterKm) {
  return std::log1p((diameterKm > 0 ? diameterKm : kUnknownSizeKm) / kSizeScaleKm);
}

double Importance(const NamedFeature& site) {
  if (site.reliefWeight > 0) {
    const double bonus =
        site.diameterKm > 0 ? std::pow(site.diameterKm / kGuideTypicalKm, kGuideSizeExponent) : 1;
    return site.reliefWeight * std::clamp(bonus, 1 - kGuideSizeSpread, 1 + kGuideSizeSpread);
  }
  return KindWeight(site.observerKind) * SizeScore(site.diameterKm);
}

bool IsMareLine(const NamedFeature& site) {
  return IsMareOrBasin(site.observerKind) && site.reliefWeight == 0;
}

template <typename Entry, typename SiteOf>
void SortBestFirst(std::vector<Entry>& entries, const std::vector<NamedFeature>& sites,
                   SiteOf entryOf) {
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const TerminatorEntry& x = entryOf(a);
    const TerminatorEntry& y = entryOf(b);
    if (x.score != y.score) return x.score > y.score;
    return sites[x.siteIndex].name < sites[y.siteIndex].name;
  });
}

// The map's table holds some features twice (two rows for one range): one line each.
void DropRepeatedNames(std::vector<TerminatorEntry>& entries,
                       const std::vector<NamedFeature>& sites) {
  std::unordered_set<std::string_view> seen[2];
  entries.erase(std::remove_if(
                    entries.begin(), entries.end(),
                    [&](const TerminatorEntry& e) {
                      return !seen[static_cast<int>(e.side)].insert(sites[e.siteIndex].name).second;
                    }),
                entries.end());
}

}  // namespace

TerminatorRanking RankTerminator(const std::vector<NamedFeature>& sites, const MoonFigures& m) {
  TerminatorRanking ranking;
  const double subEarthLat = m.librationLatDeg, subEarthLon = m.librationLonDeg;
  // The terminator is 90 degrees from the sub-solar point; it comes nearer the centre of the
  // disc than the limb margin only when the Sun stands that far from the sub-Earth point.
  ranking.fullMoon = ArcDeg(m.subsolarLatDeg, m.subsolarLonDeg, subEarthLat, subEarthLon) <
                     90.0 - kRankedLimbArcDeg;
  if (ranking.fullMoon) {
    std::vector<std::pair<int, std::size_t>> bright;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const NamedFeature& site = sites[i];
      if (site.brightWeight <= 0) continue;
      if (ArcDeg(site.latDeg, site.lonDeg, subEarthLat, subEarthLon) > kRankedLimbArcDeg) continue;
      bright.push_back({site.brightWeight, i});
    }
    std::stable_sort(bright.begin(), bright.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first > b.first;
      return sites[a.second].name < sites[b.second].name;
    });
    std::unordered_set<std::string_view> seen;
    for (const auto& [weight, index] : bright) {
      if (seen.insert(sites[index].name).second) ranking.bright.push_back(index);
    }
    return ranking;
  }

  for (TerminatorEntry entry : FeaturesOnTerminator(sites, m)) {
    const NamedFeature& site = sites[entry.siteIndex];
    const double light = LightFactor(entry.sunAltitudeDeg, LightOf(site));
    const bool mareLine = IsMareLine(site);
    entry.score =
        (mareLine ? SizeScore(site.diameterKm) : Importance(site)) * light * PolarFactor(site, m);
    if (site.observerKind == FeatureKind::LandingSite) {
      ranking.leftOut.push_back({entry, LeftOutReason::LandingSite});
    } else if (site.diameterKm > 0 && site.diameterKm < kRankedSmallestKm) {
      ranking.leftOut.push_back({entry, LeftOutReason::Small});
    } else if (std::fabs(site.latDeg) > kRankedPolarLatitudeDeg) {
      ranking.leftOut.push_back({entry, LeftOutReason::NearAPole});
    } else if (ArcDeg(site.latDeg, site.lonDeg, subEarthLat, subEarthLon) > kRankedLimbArcDeg) {
      ranking.leftOut.push_back({entry, LeftOutReason::NearTheLimb});
    } else if (site.observerKind == FeatureKind::AlbedoFeature) {
      ranking.leftOut.push_back({entry, LeftOutReason::AlbedoFeature});
    } else if (entry.sunAltitudeDeg > kTerminatorHighestSunDeg) {
      if (!mareLine) ranking.highSun.push_back(entry);
    } else {
      (mareLine ? ranking.maria : ranking.features).push_back(entry);
    }
  }
  const auto itself = [](const TerminatorEntry& e) -> const TerminatorEntry& { return e; };
  SortBestFirst(ranking.features, sites, itself);
  SortBestFirst(ranking.highSun, sites, itself);
  SortBestFirst(ranking.maria, sites, itself);
  SortBestFirst(ranking.leftOut, sites,
                [](const LeftOutEntry& e) -> const TerminatorEntry& { return e.entry; });
  DropRepeatedNames(ranking.features, sites);
  DropRepeatedNames(ranking.highSun, sites);
  DropRepeatedNames(ranking.maria, sites);
  return ranking;
}

std::vector<TerminatorEntry> BestPerSide(const std::vector<TerminatorEntry>& entries,
                                         std::size_t perSide) {
  std::vector<TerminatorEntry> best;
  std::size_t taken[2] = {0, 0};
  for (const TerminatorEntry& e : entries) {
    std::size_t& count = taken[static_cast<int>(e.side)];
    if (count < perSide) {
      best.push_back(e);
      ++count;
    }
  }
  return best;
}
