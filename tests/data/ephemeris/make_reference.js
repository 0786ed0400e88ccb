// Writes the precise-ephemeris reference tables from astronomy-engine (npm package).
// Usage: node make_reference.js   (with astronomy-engine installed nearby; writes three files)
'use strict';
const fs = require('fs');
const A = require('astronomy-engine');

const DEG = Math.PI / 180;
const SECONDS_PER_DAY = 86400;

// Deterministic spread of instants (a linear congruential generator, so reruns agree).
let seed = 20261213;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

const unixFrom = (y, m, d) => Date.UTC(y, m - 1, d) / 1000;
const unixOf = (time) => time.date.getTime() / 1000;
const fixed = (x, n) => x.toFixed(n);
const latitudes = [0, 20, -20, 45, -45, 60, -60, 70, -70];

// Selenographic latitude and longitude (degrees) of an EQJ direction, from the IAU rotation
// model of the Moon as astronomy-engine gives it (RotationAxis: pole and spin angle).
function selenographic(axis, v) {
  const ra = axis.ra * 15 * DEG;
  const dec = axis.dec * DEG;
  const w = axis.spin * DEG;
  // Rz(w) Rx(90 - dec) Rz(90 + ra), frame rotations.
  const rz = (a, p) => [Math.cos(a) * p[0] + Math.sin(a) * p[1],
                        -Math.sin(a) * p[0] + Math.cos(a) * p[1], p[2]];
  const rx = (a, p) => [p[0], Math.cos(a) * p[1] + Math.sin(a) * p[2],
                        -Math.sin(a) * p[1] + Math.cos(a) * p[2]];
  const b = rz(w, rx(Math.PI / 2 - dec, rz(Math.PI / 2 + ra, [v.x, v.y, v.z])));
  const r = Math.hypot(b[0], b[1], b[2]);
  return {lat: Math.asin(b[2] / r) / DEG, lon: Math.atan2(b[1], b[0]) / DEG};
}

// Position angle (north through east) of direction `toward` at direction `at`, both EQD vectors.
function positionAngle(at, toward) {
  const ra = Math.atan2(at.y, at.x);
  const dec = Math.atan2(at.z, Math.hypot(at.x, at.y));
  const east = [-Math.sin(ra), Math.cos(ra), 0];
  const north = [-Math.sin(dec) * Math.cos(ra), -Math.sin(dec) * Math.sin(ra), Math.cos(dec)];
  const e = east[0] * toward.x + east[1] * toward.y;
  const n = north[0] * toward.x + north[1] * toward.y + north[2] * toward.z;
  const pa = Math.atan2(e, n) / DEG;
  return pa < 0 ? pa + 360 : pa;
}

function figuresRow(unix, lat, lon) {
  const time = A.MakeTime(new Date(unix * 1000));
  const observer = new A.Observer(lat, lon, 0);
  const illum = A.Illumination(A.Body.Moon, time);
  const lib = A.Libration(time);
  const moon = A.GeoMoon(time);
  const sun = A.GeoVector(A.Body.Sun, time, true);
  const toSun = new A.Vector(sun.x - moon.x, sun.y - moon.y, sun.z - moon.z, time);
  const axis = A.RotationAxis(A.Body.Moon, time);
  const subSolar = selenographic(axis, toSun);
  let colongitude = 90 - subSolar.lon;
  colongitude = ((colongitude % 360) + 360) % 360;
  const eq = A.Equator(A.Body.Moon, time, observer, true, true);
  const hor = A.Horizon(time, observer, eq.ra, eq.dec, 'normal');
  const toEqd = A.Rotation_EQJ_EQD(time);
  const moonEqd = A.RotateVector(toEqd, moon);
  const brightLimb = positionAngle(moonEqd, A.RotateVector(toEqd, toSun));
  const axisPa = positionAngle(moonEqd, A.RotateVector(toEqd, axis.north));
  const lastNew = A.SearchMoonPhase(0, time, -35);
  return [unix, lat, lon, fixed(illum.phase_fraction, 6), fixed(illum.phase_angle, 5),
          fixed(A.AngleFromSun(A.Body.Moon, time), 5), fixed((time.ut - lastNew.ut), 6),
          fixed(lib.dist_km, 2), fixed(lib.diam_deg * 60, 5), fixed(lib.elat, 5),
          fixed(lib.elon, 5), fixed(axisPa, 4), fixed(brightLimb, 4), fixed(subSolar.lat, 5),
          fixed(subSolar.lon, 5), fixed(colongitude, 5), fixed(hor.altitude, 5),
          fixed(hor.azimuth, 5)].join('\t');
}

// Every rise, transit and set in [from, from + days), as "R@unix" words in time order.
function eventsRow(lat, lon, fromUnix, days) {
  const observer = new A.Observer(lat, lon, 0);
  const start = A.MakeTime(new Date(fromUnix * 1000));
  const found = [];
  for (const [letter, direction] of [['R', +1], ['S', -1]]) {
    let from = start;
    for (;;) {
      const remaining = days - (from.ut - start.ut);
      if (remaining <= 0) break;
      const t = A.SearchRiseSet(A.Body.Moon, observer, direction, from, remaining);
      if (t === null || t.ut - start.ut >= days) break;
      found.push([letter, unixOf(t)]);
      from = t.AddDays(1 / 1440);
    }
  }
  let from = start;
  for (;;) {
    const e = A.SearchHourAngle(A.Body.Moon, observer, 0, from, +1);
    if (e.time.ut - start.ut >= days) break;
    found.push(['T', unixOf(e.time)]);
    from = e.time.AddDays(0.5);
  }
  found.sort((a, b) => a[1] - b[1]);
  const words = found.map(([letter, unix]) => letter + '@' + fixed(unix, 1));
  return [lat, lon, fromUnix, days, words.join(' ') || '-'].join('\t');
}

// Figures: instants spread over 1950-2050 with observers over all latitudes.
const figures = ['# unix\tlat\tlon\tfraction\tphase_angle\telongation\tage_days\tdistance_km' +
                 '\tdiameter_arcmin\tlib_lat\tlib_lon\taxis_pa\tbright_limb_pa\tsubsolar_lat' +
                 '\tsubsolar_lon\tcolongitude\taltitude\tazimuth'];
const start = unixFrom(1950, 1, 1);
const span = unixFrom(2050, 12, 31) - start;
for (let i = 0; i < 400; ++i) {
  const unix = Math.round(start + random() * span);
  const lat = latitudes[i % latitudes.length];
  const lon = Math.round(random() * 360 - 180);
  figures.push(figuresRow(unix, lat, lon));
}
fs.writeFileSync('figures.tsv', figures.join('\n') + '\n');

// Phases: the next new moon, first quarter, full moon and last quarter after each instant.
const phases = ['# unix\tnew\tfirst_quarter\tfull\tlast_quarter'];
for (let i = 0; i < 150; ++i) {
  const unix = Math.round(start + random() * span);
  const time = A.MakeTime(new Date(unix * 1000));
  const row = [unix];
  for (const target of [0, 90, 180, 270]) {
    row.push(fixed(unixOf(A.SearchMoonPhase(target, time, 40)), 1));
  }
  phases.push(row.join('\t'));
}
fs.writeFileSync('phases.tsv', phases.join('\n') + '\n');

// Events: two-day windows over 1950-2050 at every latitude, and windows around the 2025 major
// standstill at 60 to 70 degrees, where the Moon grazes the horizon or stays up or down.
const events = ['# lat\tlon\tfrom_unix\tdays\tevents (R rise, T transit, S set @ unix seconds)'];
for (let i = 0; i < 180; ++i) {
  const fromUnix = Math.round(start + random() * span);
  const lat = latitudes[i % latitudes.length];
  events.push(eventsRow(lat, Math.round(random() * 360 - 180), fromUnix, 2));
}
const standstill = unixFrom(2024, 11, 1);
for (let i = 0; i < 120; ++i) {
  const fromUnix = Math.round(standstill + random() * 365 * SECONDS_PER_DAY);
  const lat = [70, -70, 67, -67, 64, -64][i % 6];
  events.push(eventsRow(lat, Math.round(random() * 360 - 180), fromUnix, 2));
}
// Brief appearances and disappearances: rise and set (or set and rise) under 40 minutes apart,
// which an hourly scan misses. Day by day through the standstill until twenty are found.
let brief = 0;
for (let day = 0; day < 2000 && brief < 20; ++day) {
  const fromUnix = standstill + day * SECONDS_PER_DAY;
  const lat = [69, -69, 66, -66][day % 4];
  const row = eventsRow(lat, (day * 37) % 360 - 180, fromUnix, 1);
  const times = row.split('\t')[4].split(' ').filter((w) => w[0] !== 'T')
                   .map((w) => Number(w.slice(2)));
  if (times.some((t, i) => i > 0 && t - times[i - 1] < 40 * 60)) {
    events.push(row);
    ++brief;
  }
}
// Grazes made to order: on dates when the Moon culminates near the horizon at high latitude,
// the observer's latitude is moved until the upper limb clears the refracted horizon by a few
// thousandths of a degree at upper culmination (up for minutes) or dips below it by as much at
// lower culmination (down for minutes).
function limbMargin(lat, lon, time) {
  const observer = new A.Observer(lat, lon, 0);
  const eq = A.Equator(A.Body.Moon, time, observer, true, true);
  const hor = A.Horizon(time, observer, eq.ra, eq.dec);
  return hor.altitude + Math.asin(1738.1 / (eq.dist * A.KM_PER_AU)) / DEG + 34 / 60;
}
const grazes = [
  // start day, longitude, hemisphere, upper (appearance) or lower (disappearance), margin deg
  [unixFrom(2025, 1, 10), 20, +1, true, 0.006], [unixFrom(2025, 2, 20), -60, -1, true, 0.008],
  [unixFrom(2025, 4, 2), 120, +1, true, 0.01], [unixFrom(2025, 6, 14), -150, -1, true, 0.02],
  [unixFrom(2025, 8, 23), 5, +1, true, 0.03], [unixFrom(2025, 1, 24), 60, +1, false, -0.006],
  [unixFrom(2025, 3, 8), -100, -1, false, -0.008], [unixFrom(2025, 5, 19), 170, +1, false, -0.01],
  [unixFrom(2025, 7, 30), -20, -1, false, -0.02], [unixFrom(2025, 10, 11), 90, +1, false, -0.03],
];
for (const [day, lon, hemisphere, upper, target] of grazes) {
  // The day's culmination nearest the horizon at 66 degrees, then the latitude that grazes.
  let lat = 66 * hemisphere;
  let best = null;
  for (let d = 0; d < 30; ++d) {
    const t = A.SearchHourAngle(A.Body.Moon, new A.Observer(lat, lon, 0), upper ? 0 : 12,
                                A.MakeTime(new Date((day + d * SECONDS_PER_DAY) * 1000)), +1).time;
    const m = limbMargin(lat, lon, t);
    if (best === null || Math.abs(m) < Math.abs(best.m)) best = {t, m};
  }
  let time = best.t;
  for (let i = 0; i < 8; ++i) {
    // The turning point of the limb's altitude, which the Moon's own motion moves off the
    // meridian by many minutes at these latitudes.
    const sign = upper ? 1 : -1;
    let a = time.AddDays(-0.125), b = time.AddDays(0.125);
    const g = 0.6180339887498949;
    while ((b.ut - a.ut) * SECONDS_PER_DAY > 1) {
      const x1 = A.MakeTime(b.ut - g * (b.ut - a.ut)), x2 = A.MakeTime(a.ut + g * (b.ut - a.ut));
      if (sign * limbMargin(lat, lon, x1) > sign * limbMargin(lat, lon, x2)) b = x2; else a = x1;
    }
    time = a;
    const m = limbMargin(lat, lon, time);
    // At upper culmination the altitude is 90 - |lat - dec|, at lower culmination
    // |lat + dec| - 90 for a circumpolar Moon: both grow as the latitude moves toward the
    // declination (upper) or toward the pole (lower).
    const eq = A.Equator(A.Body.Moon, time, new A.Observer(lat, lon, 0), true, true);
    const toward = upper ? Math.sign(eq.dec - lat) : Math.sign(lat);
    lat += toward * (target - m);
  }
  lat = Math.round(lat * 1e6) / 1e6;
  // The turning point 6 h 10 min into the window, midway between 20-minute marks from the start.
  const fromUnix = Math.round(unixOf(time) - 6 * 3600 - 600);
  events.push(eventsRow(lat, lon, fromUnix, 0.5));
}
fs.writeFileSync('events.tsv', events.join('\n') + '\n');
