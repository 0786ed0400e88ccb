// Writes the moonrise/moonset reference table from astronomy-engine (npm package).
// Usage: node make_reference.js > reference.tsv   (with astronomy-engine installed nearby)
'use strict';
const A = require('astronomy-engine');

const places = [
  // name, latitude (north +), longitude (east +), hours to add to local clock time for UT
  ['Sydney', -33.87, 151.21, -10],
  ['London', 51.51, -0.13, 0],
  ['New York', 40.71, -74.01, 5],
  ['Tromso', 69.65, 18.96, -1],
  ['Quito', -0.18, -78.47, 5],
  ['Cape Town', -33.92, 18.42, -2],
];

const minutesPerDay = 1440;

// Every rise and set inside the local day, in minutes after local midnight.
function eventsOfDay(lat, lon, hoursToUniversal, y, m, d) {
  const observer = new A.Observer(lat, lon, 0);
  const startMs = Date.UTC(y, m - 1, d) + hoursToUniversal * 3600e3;
  const start = A.MakeTime(new Date(startMs));
  const out = {rise: [], set: []};
  for (const [kind, direction] of [['rise', +1], ['set', -1]]) {
    let from = start;
    for (;;) {
      const remaining = 1 - (from.ut - start.ut);
      if (remaining <= 0) break;
      const t = A.SearchRiseSet(A.Body.Moon, observer, direction, from, remaining);
      if (t === null) break;
      const minutes = (t.ut - start.ut) * minutesPerDay;
      if (minutes >= minutesPerDay) break;
      out[kind].push(minutes);
      from = t.AddDays(1 / minutesPerDay);
    }
  }
  const end = start.AddDays(1);
  const eq = A.Equator(A.Body.Moon, end, observer, true, true);
  const hor = A.Horizon(end, observer, eq.ra, eq.dec, 'normal');
  out.endUp = hor.altitude > 0 ? 1 : -1;
  return out;
}

function row(name, lat, lon, htu, y, m, d) {
  const e = eventsOfDay(lat, lon, htu, y, m, d);
  const last = (list) => (list.length ? list[list.length - 1].toFixed(2) : '-');
  return [name, lat, lon, htu, y, m, d, last(e.rise), e.rise.length, last(e.set), e.set.length,
          e.endUp].join('\t');
}

const lines = [];
lines.push(['# place', 'lat', 'lon', 'hours_to_ut', 'year', 'month', 'day', 'rise_min',
            'rises', 'set_min', 'sets', 'end_up'].join('\t'));
const dates = [];
for (let m = 1; m <= 12; ++m) dates.push([2024, m, 1], [2024, m, 15]);
dates.push([1990, 3, 10], [2005, 9, 13], [2050, 7, 4]);
for (const [name, lat, lon, htu] of places) {
  for (const [y, m, d] of dates) lines.push(row(name, lat, lon, htu, y, m, d));
}
// Daylight saving: the clock one hour ahead of the zone.
for (const [y, m, d] of [[2024, 7, 1], [2024, 8, 15]]) {
  lines.push(row('London DST', 51.51, -0.13, -1, y, m, d));
  lines.push(row('New York DST', 40.71, -74.01, 4, y, m, d));
}
// Tromso near the 2025 lunar standstill: days with no event (up or down all day) and days
// with two rises or two sets, summer and winter.
const wanted = {upAll: 2, downAll: 2, twoRises: 2, twoSets: 2};
const found = {summer: {upAll: 0, downAll: 0, twoRises: 0, twoSets: 0},
               winter: {upAll: 0, downAll: 0, twoRises: 0, twoSets: 0}};
for (const [season, months] of [['summer', [6, 7]], ['winter', [12, 1]]]) {
  for (const m of months) {
    const y = m === 1 ? 2026 : 2025;
    for (let d = 1; d <= 31; ++d) {
      const e = eventsOfDay(69.65, 18.96, -1, y, m, d);
      const kinds = [];
      if (!e.rise.length && !e.set.length) kinds.push(e.endUp > 0 ? 'upAll' : 'downAll');
      if (e.rise.length >= 2) kinds.push('twoRises');
      if (e.set.length >= 2) kinds.push('twoSets');
      for (const k of kinds) {
        if (found[season][k] < wanted[k]) {
          ++found[season][k];
          lines.push(row('Tromso ' + season, 69.65, 18.96, -1, y, m, d));
          break;
        }
      }
    }
  }
}
process.stdout.write(lines.join('\n') + '\n');
