// Writes tests/data/light/events.tsv and libration.tsv from astronomy-engine, an ephemeris
// independent of ours: when the light effects begin and end by their colongitude, whether three
// places see them, and the libration windows of limb features for the same places, over 2027.
// Usage: npm install && node make_fixtures.mjs
import fs from 'fs';
import { createRequire } from 'module';
const A = createRequire(import.meta.url)('astronomy-engine');

const DEG = Math.PI / 180;
const FROM = Date.UTC(2027, 0, 1) / 1000;  // 2027-01-01 00:00 UTC
const DAYS = 365;
const TO = FROM + DAYS * 86400;
const OUT = new URL('../../tests/data/light/', import.meta.url);

// A mid-northern, a southern and a high-latitude observer, at sea level.
const places = [['london', 51.48, -0.13], ['sydney', -33.87, 151.21], ['tromso', 69.65, 18.96]];

// The effects and their defining colongitudes, as the program lists them.
const effects = [
  ["Cassini's bright ring", 353.5, 356.5],
  ['Lunar X', 358.0, 0.5],
  ['Lunar V', 358.3, 0.8],
  ["Mons Piton's spire shadow", 2.0, 7.0],
  ['Straight Wall, dark line at sunrise', 8.0, 15.5],
  ["Plato's spire shadows", 11.0, 15.0],
  ['Sunrise on Eratosthenes and Copernicus', 17.0, 23.0],
  ['Golden Handle', 32.0, 36.0],
  ['Straight Wall, bright line at sunset', 177.0, 187.5],
];

// Limb features: name, latitude, longitude, diameter (km), the band of Sun over them (degrees).
const limbFeatures = [
  ['Mare Orientale', -19.9, -94.7, 294, 1, 35],
  ['Mare Marginis', 12.7, 86.5, 358, 1, 35],
  ['Mare Smythii', -1.7, 87.0, 374, 1, 35],
  ['Mare Humboldtianum', 56.9, 81.5, 231, 1, 35],
  ['Bailly', -66.8, -68.9, 301, 1, 12],
];
// The conditions: dark sky, Moon up, and facing us within 80 degrees of the sub-Earth point or
// turned 5 degrees toward us with the near edge (at most 5 degrees from the centre) within 85.
const DARK_SUN = -6, LOWEST_MOON = 15, LIMB_ARC = 80, LEAST_GAIN = 5, LIBRATED_ARC = 85;
const SHORTEST = 20 * 60, MOON_RADIUS_KM = 1737.4, LARGEST_EDGE = 5;

// Selenographic latitude and longitude (degrees) of an EQJ direction, from the IAU rotation
// model of the Moon as astronomy-engine gives it (RotationAxis: pole and spin angle).
function selenographic(axis, v) {
  const ra = axis.ra * 15 * DEG, dec = axis.dec * DEG, w = axis.spin * DEG;
  const rz = (a, p) => [Math.cos(a) * p[0] + Math.sin(a) * p[1],
                        -Math.sin(a) * p[0] + Math.cos(a) * p[1], p[2]];
  const rx = (a, p) => [p[0], Math.cos(a) * p[1] + Math.sin(a) * p[2],
                        -Math.sin(a) * p[1] + Math.cos(a) * p[2]];
  const b = rz(w, rx(Math.PI / 2 - dec, rz(Math.PI / 2 + ra, [v.x, v.y, v.z])));
  const r = Math.hypot(b[0], b[1], b[2]);
  return {lat: Math.asin(b[2] / r) / DEG, lon: Math.atan2(b[1], b[0]) / DEG};
}

function arcDeg(lat1, lon1, lat2, lon2) {
  const p1 = lat1 * DEG, p2 = lat2 * DEG, dl = (lon2 - lon1) * DEG;
  const c = Math.sin(p1) * Math.sin(p2) + Math.cos(p1) * Math.cos(p2) * Math.cos(dl);
  return Math.acos(Math.max(-1, Math.min(1, c))) / DEG;
}

const wrap360 = d => ((d % 360) + 360) % 360;
const wrap180 = d => wrap360(d + 180) - 180;

// The sub-solar and sub-Earth points at an instant.
function geocentric(unix) {
  const time = A.MakeTime(new Date(unix * 1000));
  const moon = A.GeoMoon(time);
  const sun = A.GeoVector(A.Body.Sun, time, true);
  const toSun = new A.Vector(sun.x - moon.x, sun.y - moon.y, sun.z - moon.z, time);
  const subSolar = selenographic(A.RotationAxis(A.Body.Moon, time), toSun);
  const lib = A.Libration(time);
  return {subSolar, earthLat: lib.elat, earthLon: lib.elon,
          colongitude: wrap360(90 - subSolar.lon)};
}

// The Sun's centre (no refraction) and the Moon's (normal refraction) over a place's horizon.
function sky(unix, place) {
  const time = A.MakeTime(new Date(unix * 1000));
  const obs = new A.Observer(place[1], place[2], 0);
  const sunEq = A.Equator(A.Body.Sun, time, obs, true, true);
  const moonEq = A.Equator(A.Body.Moon, time, obs, true, true);
  return {sun: A.Horizon(time, obs, sunEq.ra, sunEq.dec).altitude,
          moon: A.Horizon(time, obs, moonEq.ra, moonEq.dec, 'normal').altitude};
}

const seen = s => s.sun < DARK_SUN && s.moon >= LOWEST_MOON;

// The instant within [a, b] (a predicate false at one end, true at the other) to a second.
function edge(a, b, holds) {
  const atA = holds(a);
  while (b - a > 1) {
    const mid = (a + b) / 2;
    if (holds(mid) === atA) a = mid; else b = mid;
  }
  return (a + b) / 2;
}

// Every crossing of a colongitude in [from, to): hourly samples, then halving to a second.
function crossings(target, from, to) {
  const found = [];
  let t = from, before = wrap180(geocentric(t).colongitude - target);
  for (t = from + 3600; t <= to + 3600; t += 3600) {
    const now = wrap180(geocentric(t).colongitude - target);
    if (before < 0 && now >= 0 && now - before < 90) {
      found.push(edge(t - 3600, t, u => wrap180(geocentric(u).colongitude - target) >= 0));
    }
    before = now;
  }
  return found;
}

// The first and last minutes of [start, end] in a place's dark sky with the Moon up.
function visibility(start, end, place) {
  let first = null, last = null, previous = null;
  for (let t = start; t <= end + 59; t += 60) {
    const u = Math.min(t, end);
    const now = seen(sky(u, place));
    if (previous !== null && now !== previous) {
      const at = edge(u - 60 < start ? start : u - 60, u, v => seen(sky(v, place)));
      if (now && first === null) first = at;
      if (!now) last = at;
    }
    if (previous === null && now) first = start;
    previous = now;
    if (u === end) break;
  }
  if (previous) last = end;
  return first !== null && last !== null && last > first ? [first, last] : null;
}

const eventLines = ['# kind\tname\tcolongitude_start\tcolongitude_end\tstart_unix\tend_unix' +
                    '\tplace\tvisible_from_unix\tvisible_to_unix'];
for (const [name, c0, c1] of effects) {
  const starts = crossings(c0, FROM, TO);
  for (const start of starts) {
    const end = crossings(c1, start, start + 3 * 86400)[0];
    eventLines.push(['event', name, c0, c1, Math.round(start), Math.round(end)].join('\t'));
    for (const place of places) {
      const v = visibility(start, end, place);
      eventLines.push(['seen', name, c0, c1, Math.round(start), Math.round(end), place[0],
                       v ? Math.round(v[0]) : '-', v ? Math.round(v[1]) : '-'].join('\t'));
    }
  }
}
fs.writeFileSync(new URL('events.tsv', OUT), eventLines.join('\n') + '\n');

// Libration windows: five-minute samples over the year, each change settled to a second.
const STEP = 300;
function holds(unix, feature, place, g = geocentric(unix), s = sky(unix, place)) {
  const [, lat, lon, diameter, low, high] = feature;
  const featureSun = 90 - arcDeg(lat, lon, g.subSolar.lat, g.subSolar.lon);
  const arc = arcDeg(lat, lon, g.earthLat, g.earthLon);
  const gain = arcDeg(lat, lon, 0, 0) - arc;
  const edgeDeg = Math.min(diameter / 2 / MOON_RADIUS_KM / DEG, LARGEST_EDGE);
  const faces = arc <= LIMB_ARC || (gain >= LEAST_GAIN && arc - edgeDeg <= LIBRATED_ARC);
  return seen(s) && featureSun >= low && featureSun <= high && faces;
}

// Which condition turns at a window's edge ('sky', 'sun' or 'limb'), and for the limb how fast
// the feature's arc from the sub-Earth point changes there (degrees a day): libration moves
// slowly, so an edge it sets is only as sharp in time as the two libration models agree.
function parts(unix, feature, place) {
  const [, lat, lon, diameter, low, high] = feature;
  const g = geocentric(unix), s = sky(unix, place);
  const featureSun = 90 - arcDeg(lat, lon, g.subSolar.lat, g.subSolar.lon);
  const arc = arcDeg(lat, lon, g.earthLat, g.earthLon);
  const gain = arcDeg(lat, lon, 0, 0) - arc;
  const edgeDeg = Math.min(diameter / 2 / MOON_RADIUS_KM / DEG, LARGEST_EDGE);
  return {sky: seen(s), sun: featureSun >= low && featureSun <= high,
          limb: arc <= LIMB_ARC || (gain >= LEAST_GAIN && arc - edgeDeg <= LIBRATED_ARC), arc};
}
function turning(at, feature, place) {
  const a = parts(at - 30, feature, place), b = parts(at + 30, feature, place);
  const by = a.sky !== b.sky ? 'sky' : a.sun !== b.sun ? 'sun' : 'limb';
  const rate = by === 'limb' ? Math.abs(parts(at + 3600, feature, place).arc -
                                        parts(at - 3600, feature, place).arc) * 12 : 0;
  return [by, rate.toFixed(3)];
}

const librationLines = ['# kind\tfeature\tlat\tlon\tdiameter_km\tsun_low\tsun_high\tplace' +
                        '\tplace_lat\tplace_lon\tfrom_unix|start_unix\tdays|end_unix\tturned_deg' +
                        '\tstart_by\tstart_limb_rate_deg_per_day\tend_by\tend_limb_rate_deg_per_day'];
const open = new Map();
const windows = new Map();
const previous = new Map();
for (let t = FROM; t <= TO; t += STEP) {
  const g = geocentric(t);
  for (const place of places) {
    const s = sky(t, place);
    for (const feature of limbFeatures) {
      const key = feature[0] + '@' + place[0];
      const now = holds(t, feature, place, g, s);
      const before = previous.get(key);
      if (before === undefined) { if (now) open.set(key, FROM); }
      else if (now !== before) {
        const at = edge(t - STEP, t, u => holds(u, feature, place));
        if (now) open.set(key, at);
        else {
          if (!windows.has(key)) windows.set(key, []);
          windows.get(key).push([open.get(key), at]);
          open.delete(key);
        }
      }
      previous.set(key, now);
    }
  }
}
for (const [key, start] of open) {
  if (!windows.has(key)) windows.set(key, []);
  windows.get(key).push([start, TO]);
}
for (const place of places) {
  for (const feature of limbFeatures) {
    const head = [...feature, place[0], place[1], place[2]];
    librationLines.push(['case', ...head, FROM, DAYS].join('\t'));
    for (const [s, e] of windows.get(feature[0] + '@' + place[0]) || []) {
      if (e - s < SHORTEST) continue;
      const g = geocentric(s);
      const turned = arcDeg(feature[1], feature[2], 0, 0) -
                     arcDeg(feature[1], feature[2], g.earthLat, g.earthLon);
      const startBy = s > FROM ? turning(s, feature, place) : ['span', '0.000'];
      const endBy = e < TO ? turning(e, feature, place) : ['span', '0.000'];
      librationLines.push(['window', ...head, Math.round(s), Math.round(e),
                           turned.toFixed(2), ...startBy, ...endBy].join('\t'));
    }
  }
}
fs.writeFileSync(new URL('libration.tsv', OUT), librationLines.join('\n') + '\n');
