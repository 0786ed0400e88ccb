/*
 * Finds sunrise and sunset by stepping the Sun's altitude and halving around each crossing. It
 * builds one ephemeris row per date from Moon figures, the favoured limb and horizon events, and
 * writes the rows as CSV. ComputeEphemerisTable runs a single Moon and Sun search over all the
 * dates, extended 1.5 days past the last one. Each row then picks its own events from those lists.
 */
#include "ephemeris/ephemeris_table.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/moon_geometry.h"
#include "text/constants.h"
#include "text/number_text.h"

namespace {
using Constants::kSecondsPerDay;

constexpr double kSecondsPerMinute = 60;
// Standard refraction at the horizon (34') and the Sun's mean semidiameter (16').
constexpr double kSunRiseSetAltitudeDeg = -50.0 / 60;
// The Sun's altitude changes by at most this, degrees per minute (the Earth's turn).
constexpr double kSunAltitudeRate = 0.26;
// Floor on the step near a crossing, so the search keeps moving when the margin is tiny.
constexpr double kLeastStepSeconds = 2 * kSecondsPerMinute;
// Halving stops once the crossing is bracketed within one second.
constexpr double kEdgeSeconds = 1.0;
// Past the last date's end, how far to look for the morning's sunrise and the evening's
// moonset.
constexpr double kMorningSearchSeconds = 1.5 * kSecondsPerDay;

// Gives the Sun's geometric altitude for one observer at any Unix time.
class SunSampler {
 public:
  explicit SunSampler(const ObserverSite& site) : place_(MakeObserverPlace(site)) {}

  // The Moon's pull on the Earth moves the Sun by seconds of arc: left out for speed.
  double AltitudeDeg(double unixSeconds) {
    const Instant instant = Instant::FromUnixSeconds(unixSeconds);
    const double ttDays = instant.TtDaysSinceJ2000();
    const EarthFrame& frame = frames_.At(instant, ttDays);
    const Vector3 sun = SunGeocentric(ttDays, Vector3{});
    // The Sun's geocentric vector goes through the same place-to-altitude routine used for the
    // Moon.
    return MoonFromPlace(frame, sun, instant.DaysSinceJ2000(), place_).geometricAltitudeDeg;
  }

 private:
  ObserverPlace place_;
  DailyEarthFrame frames_;
};

std::string Cell(double value, int decimals) {
  return FixedNumberText(value, decimals);
}

}  // namespace

// Non-finite times or coordinates give an empty list.
std::vector<SunEvent> SunRiseSetEvents(Instant from, Instant to, const ObserverSite& site) {
  std::vector<SunEvent> events;
  if (!from.IsFinite() || !to.IsFinite() || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return events;
  }
  SunSampler sun(site);
  const double toUnix = to.UnixSeconds();
  double t = from.UnixSeconds();
  // Positive while the Sun is above the rise/set altitude.
  double margin = sun.AltitudeDeg(t) - kSunRiseSetAltitudeDeg;
  while (t < toUnix) {
    // The step is the time the margin needs to vanish at the fastest rate. A 13-degree margin
    // gives 13/0.26 = 50 minutes; a 0.1-degree margin gives 23 s, raised to 120 s.
    const double step =
        std::max(std::fabs(margin) / kSunAltitudeRate * kSecondsPerMinute, kLeastStepSeconds);
    const double next = std::min(t + step, toUnix);
    const double nextMargin = sun.AltitudeDeg(next) - kSunRiseSetAltitudeDeg;
    // A sign change means a crossing lies in [t, next]; a margin of exactly 0 counts as below.
    if ((margin > 0) != (nextMargin > 0)) {
      // The bracket ends are named by side, so each halving keeps the crossing between them.
      double below = margin > 0 ? next : t, above = margin > 0 ? t : next;
      while (std::fabs(above - below) > kEdgeSeconds) {
        const double middle = (above + below) / 2;
        (sun.AltitudeDeg(middle) > kSunRiseSetAltitudeDeg ? above : below) = middle;
      }
      // A rise when the later sample is above; the time is the bracket's midpoint.
      events.push_back({Instant::FromUnixSeconds((above + below) / 2), nextMargin > 0});
    }
    t = next;
    margin = nextMargin;
  }
  return events;
}

std::vector<EphemerisRow> ComputeEphemerisTable(const std::vector<EphemerisDay>& days,
                                                const ObserverSite& site) {
  std::vector<EphemerisRow> rows;
  rows.reserve(days.size());
  // Days with non-finite bounds are left out of the search range but still get rows below.
  double first = INFINITY, last = -INFINITY;
  for (const EphemerisDay& d : days) {
    if (!d.dayStart.IsFinite() || !d.dayEnd.IsFinite()) continue;
    first = std::min(first, d.dayStart.UnixSeconds());
    last = std::max(last, d.dayEnd.UnixSeconds());
  }
  // One search over the whole range; each row then picks its own.
  std::vector<HorizonEvent> moonEvents;
  std::vector<SunEvent> sunEvents;
  // With no finite day, or an empty range, no events are searched and every row lacks them.
  if (first < last) {
    const Instant from = Instant::FromUnixSeconds(first), to = Instant::FromUnixSeconds(last);
    // On past the last date: its evening's moonset may come the next day.
    moonEvents = MoonHorizonEvents(from, to.PlusSeconds(kMorningSearchSeconds), site);
    sunEvents = SunRiseSetEvents(from, to.PlusSeconds(kMorningSearchSeconds), site);
  }
  // An empty site list, so FavouredLimb works from the figures alone.
  const std::vector<NamedFeature> noSites;
  for (const EphemerisDay& d : days) {
    EphemerisRow row;
    row.day = d;
    row.figures = ComputeMoonFigures(d.instant, site);
    if (std::isfinite(row.figures.librationLatDeg))
      row.favouredLimb = FavouredLimb(noSites, row.figures).limb;
    // Moonrise is the first rise inside the day. Moonset is the first set at or after noon, with
    // no upper bound, so it may fall on the next day.
    for (const HorizonEvent& e : moonEvents) {
      if (e.kind == HorizonEventKind::Rise && !row.moonrise && e.instant >= d.dayStart &&
          e.instant < d.dayEnd)
        row.moonrise = e.instant;
      if (e.kind == HorizonEventKind::Set && !row.moonset && d.noon.IsFinite() &&
          e.instant >= d.noon)
        row.moonset = e.instant;
    }
    for (const SunEvent& e : sunEvents) {
      if (!e.rise && e.instant >= d.dayStart && e.instant < d.dayEnd) {
        row.sunset = e.instant;
        break;
      }
    }
    // Sunrise is the first rise after the sunset, or after day start if there is none, and before
    // the end of the following day.
    if (d.dayStart.IsFinite()) {
      const Instant after = row.sunset.value_or(d.dayStart);
      for (const SunEvent& e : sunEvents) {
        if (e.rise && e.instant > after && e.instant < d.dayEnd.PlusDays(1)) {
          row.sunrise = e.instant;
          break;
        }
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The clock callback formats every instant; an absent event leaves its field empty.
std::string EphemerisCsv(const std::vector<EphemerisRow>& rows,
                         const std::function<std::string(Instant)>& clock) {
  std::string csv =
      "time,colongitude_deg,illuminated_percent,age_days,libration_lat_deg,libration_lon_deg,"
      "favoured_limb,moonrise,moonset,sunset,sunrise\n";
  auto event = [&](const std::optional<Instant>& when) {
    return when ? clock(*when) : std::string();
  };
  for (const EphemerisRow& r : rows) {
    const MoonFigures& m = r.figures;
    // The field order matches the header; the illuminated fraction is written as a percent with
    // one decimal.
    csv += clock(r.day.instant) + ',' + Cell(m.colongitudeDeg, 2) + ',' +
           Cell(m.illuminatedFraction * 100, 1) + ',' + Cell(m.ageDays, 2) + ',' +
           Cell(m.librationLatDeg, 2) + ',' + Cell(m.librationLonDeg, 2) + ',' + r.favouredLimb +
           ',' + event(r.moonrise) + ',' + event(r.moonset) + ',' + event(r.sunset) + ',' +
           event(r.sunrise) + '\n';
  }
  return csv;
}
