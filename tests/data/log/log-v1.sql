-- An observing log of layout 1, as Selenara wrote it before the log had one row per feature.
-- sqlite3 log-v1.sqlite < log-v1.sql
PRAGMA application_id = 1397509708;
PRAGMA user_version = 1;
PRAGMA foreign_keys = ON;
CREATE TABLE instruments (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  aperture_mm REAL,
  focal_length_mm REAL,
  kind TEXT NOT NULL,
  star_diagonal INTEGER NOT NULL DEFAULT 0);
CREATE TABLE eyepieces (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  focal_length_mm REAL,
  apparent_field_deg REAL);
CREATE TABLE entries (
  id INTEGER PRIMARY KEY,
  start_utc TEXT NOT NULL,
  end_utc TEXT,
  site_lat_deg REAL NOT NULL,
  site_lon_deg REAL NOT NULL,
  instrument_id INTEGER REFERENCES instruments(id),
  eyepiece_id INTEGER REFERENCES eyepieces(id),
  seeing INTEGER,
  transparency INTEGER,
  features TEXT NOT NULL,
  notes TEXT NOT NULL DEFAULT '',
  picture TEXT NOT NULL DEFAULT '',
  colongitude_deg REAL,
  illuminated_fraction REAL,
  age_days REAL,
  libration_lat_deg REAL,
  libration_lon_deg REAL,
  moon_altitude_deg REAL,
  feature_sun_altitude_deg TEXT);
INSERT INTO instruments VALUES (1, 'Dob 200/1200', 200, 1200, 'newtonian', 0);
INSERT INTO instruments VALUES (2, 'ED80, diagonal', 80, 600, 'refractor', 1);
INSERT INTO instruments VALUES (3, '10x50', 50, NULL, 'binoculars', 0);
INSERT INTO eyepieces VALUES (1, 'Plössl 25 mm', 25, 52);
INSERT INTO eyepieces VALUES (2, 'Nagler "Type 6" 7 mm', 7, 82);
INSERT INTO entries VALUES (1, '2026-11-17T18:30:00Z', '2026-11-17T19:45:00Z', 51.4769, -0.0005, 1, 1, 3, 4,
  'copernicus; eratosthenes', 'Terraces sharp, "superb"; seeing, then cloud.' || char(13, 10) || 'Second line.',
  '', 27.81, 0.6421, 9.412, -4.2, 5.3, 31.2, '9.1; 13.7');
INSERT INTO entries VALUES (2, '2026-12-18T21:05:00Z', NULL, -33.8688, 151.2093, 2, 2, NULL, NULL,
  'montes-apenninus; rima-hadley; walther', '=1+1 was not a formula. Ünïcödé: 月 — Луна — चंद्र',
  '/home/observer/sketches/apennines.png', 10.2, 0.55, 8.1, 1.0, -2.0, 40.5, '4.0; 3.2; ');
INSERT INTO entries VALUES (3, '2027-01-03T05:10:00Z', '2027-01-03T05:40:00Z', 40.0, -105.0, 3, NULL, 5, 2,
  'mare-crisium', '', '', 186.4, 0.6, 22.0, 0.5, 0.1, 20.0, '55.0');
INSERT INTO entries VALUES (4, '2027-02-14T19:00:00Z', NULL, 48.8566, 2.3522, NULL, NULL, 2, 5,
  'vallis-schroteri', 'No instrument named.', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
