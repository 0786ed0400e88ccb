#pragma once

#include <QString>
#include <QTimeZone>

#include "ephemeris/night_events.h"

// What the Tonight window says about the night, in the place's clock.

// The Moon's rise, transits and set that bound its time in tonight's sky ("rises 14:20,
// transits 19:45 at 52.1°, sets 01:30"); "Up all day" or "Down all day" when it neither rises
// nor sets from noon to noon; events outside that span carry their weekday.
QString MoonTonightLine(const NightEvents& night, const QTimeZone& zone);

// Sunset, the twilights and sunrise, what is missing said in words (polar day, polar night, no
// full darkness), and when the Moon is up in the dark.
QString SunNightLine(const NightEvents& night, const QTimeZone& zone);
