// Writes night_events.tsv from astronomy-engine (npm package): the Sun's events and the Moon's
// time up for a few nights, places and seasons, polar day and polar night among them.
// Usage: node make_fixtures.mjs   (with astronomy-engine 2.1.19 installed nearby)
import fs from 'fs';
import * as A from 'astronomy-engine';

const HOUR = 3600;
const DAY = 86400;

// name, latitude, longitude, local date of the evening, the clock's offset from UTC in hours.
const nights = [
  ['London June', 51.5074, -0.1278, [2025, 6, 21], 1],
  ['London December', 51.5074, -0.1278, [2025, 12, 21], 0],
  ['London March', 51.5074, -0.1278, [2026, 3, 3], 0],
  ['Sydney December', -33.8688, 151.2093, [2025, 12, 21], 11],
  ['Sydney June', -33.8688, 151.2093, [2026, 6, 10], 10],
  ['Tromso June', 69.6492, 18.9553, [2025, 6, 21], 2],
  ['Tromso December', 69.6492, 18.9553, [2025, 12, 21], 1],
  ['Tromso May', 69.6492, 18.9553, [2026, 5, 5], 2],
  ['Longyearbyen December', 78.2232, 15.6267, [2025, 12, 10], 1],
  ['0N 0E March', 0, 0, [2026, 3, 20], 0],
  ['0N 0E September', 0, 0, [2025, 9, 7], 0],
  ['Cape Town June', -33.9249, 18.4241, [2025, 6, 21], 2],
  ['Cape Town January', -33.9249, 18.4241, [2026, 1, 4], 2],
  ['Quito November', -0.1807, -78.4678, [2025, 11, 15], -5],
];

const unixOf = (time) => time.date.getTime() / 1000;
const timeOf = (unix) => A.MakeTime(new Date(unix * 1000));

// The first crossing in [from, to), or null.
function first(search, from, to) {
  const found = search(timeOf(from), (to - from) / DAY);
  if (!found) return null;
  const t = unixOf(found);
  return t < to ? t : null;
}

// Every rise and set of the Moon in [from, to).
function moonEvents(observer, from, to) {
  const events = [];
  for (const [direction, kind] of [[+1, 'R'], [-1, 'S']]) {
    let t = from;
    for (;;) {
      const found = A.SearchRiseSet(A.Body.Moon, observer, direction, timeOf(t), (to - t) / DAY);
      if (!found || unixOf(found) >= to) break;
      events.push([unixOf(found), kind]);
      t = unixOf(found) + 60;
    }
  }
  return events.sort((a, b) => a[0] - b[0]);
}

const cell = (t) => (t === null ? '-' : t.toFixed(1));
const lines = ['# name\tlat\tlon\twindow_start\twindow_end\tsunset\tcivil_dusk\tnautical_dusk' +
               '\tastronomical_dusk\tastronomical_dawn\tnautical_dawn\tcivil_dawn\tsunrise' +
               '\tmoon_up (start/end, ...)'];
for (const [name, lat, lon, [y, m, d], offsetHours] of nights) {
  const observer = new A.Observer(lat, lon, 0);
  const start = Date.UTC(y, m - 1, d, 12) / 1000 - offsetHours * HOUR;
  const end = start + DAY;
  const rise = (dir) => first((t, days) => A.SearchRiseSet(A.Body.Sun, observer, dir, t, days),
                              start, end);
  const alt = (dir, deg) => first(
      (t, days) => A.SearchAltitude(A.Body.Sun, observer, dir, t, days, deg), start, end);
  const sunset = rise(-1), sunrise = rise(+1);
  const sun = [sunset, alt(-1, -6), alt(-1, -12), alt(-1, -18),
               alt(+1, -18), alt(+1, -12), alt(+1, -6), sunrise];
  // The night: sunset to sunrise; without either, the whole window if the Sun is down at noon.
  let night;
  if (sunset === null && sunrise === null) {
    const up = A.Horizon(timeOf(start), observer, ...(() => {
      const eq = A.Equator(A.Body.Sun, timeOf(start), observer, true, true);
      return [eq.ra, eq.dec];
    })(), 'normal').altitude > 0;
    night = up ? [start, start] : [start, end];
  } else {
    night = [sunset ?? start, sunrise ?? end];
  }
  // The Moon's stays above the horizon around the window, clipped to the night.
  const events = moonEvents(observer, start - DAY / 2, end + DAY / 2);
  let upAt = events.length ? events[0][1] === 'S' : null;
  if (upAt === null) {
    const eq = A.Equator(A.Body.Moon, timeOf(start), observer, true, true);
    upAt = A.Horizon(timeOf(start), observer, eq.ra, eq.dec, 'normal').altitude > 0;
  }
  const spans = [];
  let since = upAt ? -Infinity : null;
  for (const [t, kind] of [...events, [Infinity, 'S']]) {
    if (kind === 'R' && since === null) since = t;
    if (kind === 'S' && since !== null) {
      const a = Math.max(since, night[0]), b = Math.min(t, night[1]);
      if (b > a) spans.push(`${a.toFixed(1)}/${b.toFixed(1)}`);
      since = null;
    }
  }
  lines.push([name, lat, lon, start, end, ...sun.map(cell), spans.join(',') || '-'].join('\t'));
}
fs.writeFileSync('night_events.tsv', lines.join('\n') + '\n');
