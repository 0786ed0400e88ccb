// Writes plans.tsv: when a few features are well placed for two observers, from astronomy-engine.
// Usage: node make_fixtures.mjs   (with the npm package astronomy-engine installed nearby)
import fs from 'fs';
import { createRequire } from 'module';
const A = createRequire(import.meta.url)('astronomy-engine');

const DEG = Math.PI / 180;
const FROM_UNIX = Date.UTC(2027, 0, 10) / 1000;  // 2027-01-10 00:00 UTC
const DAYS = 60;
const STEP = 60;  // seconds between samples

const features = [
  ['Copernicus', 9.62, -20.08],
  ['Plato', 51.62, -9.38],
  ['Rupes Recta', -21.8, -7.8],
  ['Petavius', -25.3, 60.4],
  ['Schickard', -44.4, -54.6],
];
const observers = [[51.48, -0.13], [-33.87, 151.21]];

// The conditions of a well-placed feature.
const DARK_SUN = -6, LOWEST_MOON = 15, FEATURE_SUN_LOW = 1, FEATURE_SUN_HIGH = 12;
const LIMB_ARC = 80, SHORTEST_SECONDS = 20 * 60;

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

// Everything at one instant for one feature and observer.
function sample(unix, feature, observer) {
  const time = A.MakeTime(new Date(unix * 1000));
  const obs = new A.Observer(observer[0], observer[1], 0);
  const sunEq = A.Equator(A.Body.Sun, time, obs, true, true);
  const sunAlt = A.Horizon(time, obs, sunEq.ra, sunEq.dec).altitude;  // no refraction
  const moonEq = A.Equator(A.Body.Moon, time, obs, true, true);
  const moonAlt = A.Horizon(time, obs, moonEq.ra, moonEq.dec, 'normal').altitude;
  const lib = A.Libration(time);
  const moon = A.GeoMoon(time);
  const sun = A.GeoVector(A.Body.Sun, time, true);
  const toSun = new A.Vector(sun.x - moon.x, sun.y - moon.y, sun.z - moon.z, time);
  const subSolar = selenographic(A.RotationAxis(A.Body.Moon, time), toSun);
  const featureSun = 90 - arcDeg(feature[1], feature[2], subSolar.lat, subSolar.lon);
  const limbArc = arcDeg(feature[1], feature[2], lib.elat, lib.elon);
  const holds = sunAlt < DARK_SUN && moonAlt >= LOWEST_MOON && featureSun >= FEATURE_SUN_LOW &&
                featureSun <= FEATURE_SUN_HIGH && limbArc <= LIMB_ARC;
  let colongitude = ((90 - subSolar.lon) % 360 + 360) % 360;
  return {holds, moonAlt, featureSun, subSolarLon: subSolar.lon, colongitude};
}

// The turning instant between a sample where the state is `a` and one where it is not.
function edge(t0, t1, feature, observer) {
  const a = sample(t0, feature, observer).holds;
  while (t1 - t0 > 1) {
    const mid = (t0 + t1) / 2;
    if (sample(mid, feature, observer).holds === a) t0 = mid; else t1 = mid;
  }
  return (t0 + t1) / 2;
}

function plan(feature, observer) {
  const windows = [];
  const to = FROM_UNIX + DAYS * 86400;
  let start = null;
  let previous = sample(FROM_UNIX, feature, observer).holds;
  if (previous) start = FROM_UNIX;
  for (let t = FROM_UNIX + STEP; t <= to; t += STEP) {
    const now = sample(t, feature, observer).holds;
    if (now !== previous) {
      const at = edge(t - STEP, t, feature, observer);
      if (now) start = at; else { windows.push([start, at]); start = null; }
      previous = now;
    }
  }
  if (start !== null) windows.push([start, to]);
  return windows.filter(([s, e]) => e - s >= SHORTEST_SECONDS).map(([s, e]) => {
    const first = sample(s, feature, observer), last = sample(e, feature, observer);
    let moonMax = -90;
    for (let t = s; t <= e; t += STEP) moonMax = Math.max(moonMax, sample(t, feature, observer).moonAlt);
    moonMax = Math.max(moonMax, last.moonAlt);
    const side = Math.sin((first.subSolarLon - feature[2]) * DEG) > 0 ? 'sunrise' : 'sunset';
    return [s, e, side, first.featureSun, last.featureSun, moonMax, first.colongitude];
  });
}

const lines = ['# kind\tfeature\tlat\tlon\tobserver_lat\tobserver_lon\tfrom_unix|start_unix\tdays|end_unix' +
               '\tside\tsun_start\tsun_end\tmoon_max\tcolongitude_start'];
for (const observer of observers) {
  for (const feature of features) {
    const head = [feature[0], feature[1], feature[2], observer[0], observer[1]];
    lines.push(['case', ...head, FROM_UNIX, DAYS].join('\t'));
    for (const w of plan(feature, observer)) {
      lines.push(['window', ...head, Math.round(w[0]), Math.round(w[1]), w[2], w[3].toFixed(3),
                  w[4].toFixed(3), w[5].toFixed(3), w[6].toFixed(3)].join('\t'));
    }
  }
}
// Sunrises and sunsets (upper limb, standard refraction) over the first ten days, for the table.
for (const observer of observers) {
  const obs = new A.Observer(observer[0], observer[1], 0);
  for (const [direction, name] of [[+1, 'sunrise'], [-1, 'sunset']]) {
    let time = A.MakeTime(new Date(FROM_UNIX * 1000));
    for (;;) {
      const found = A.SearchRiseSet(A.Body.Sun, obs, direction, time, 11);
      if (!found || found.date.getTime() / 1000 >= FROM_UNIX + 10 * 86400) break;
      lines.push(['sun', '-', 0, 0, observer[0], observer[1],
                  (found.date.getTime() / 1000).toFixed(0), 0, name].join('\t'));
      time = found.AddDays(0.01);
    }
  }
}
fs.writeFileSync(new URL('plans.tsv', import.meta.url), lines.join('\n') + '\n');
