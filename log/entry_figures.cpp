/*
 * Fills an entry's Moon figures from one ComputeMoonFigures call for its start and site. The
 * subsolar point from that same call then gives each feature its Sun altitude.
 */
#include "log/entry_figures.h"

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"

void WorkOutFigures(LogEntry& entry, const std::vector<const NamedFeature*>& located) {
  const MoonFigures m = ComputeMoonFigures(entry.start, entry.site);
  entry.figures.colongitudeDeg = m.colongitudeDeg;
  entry.figures.illuminatedFraction = m.illuminatedFraction;
  entry.figures.ageDays = m.ageDays;
  entry.figures.librationLatDeg = m.librationLatDeg;
  entry.figures.librationLonDeg = m.librationLonDeg;
  entry.figures.moonAltitudeDeg = m.altitudeDeg;
  for (std::size_t i = 0; i < entry.features.size(); ++i) {
    // When the located list is shorter than the features, the features past its end have no place.
    const NamedFeature* feature = i < located.size() ? located[i] : nullptr;
    entry.features[i].sunAltitudeDeg =
        feature ? SunAltitudeAtSiteDeg(feature->latDeg, feature->lonDeg, m.subsolarLatDeg,
                                       m.subsolarLonDeg)
                : kNotWorkedOut;
  }
}
