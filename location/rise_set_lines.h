#pragma once

#include <string>

#include "ephemeris/moon_rise_set.h"

// The four information-panel lines that "Rise/Set" writes.
struct RiseSetLines {
  std::string line1;  // date and the observer's clock offset from UT: "13 Sep 2005 TZ +10"
  std::string line2;  // place name, or the stored latitude and longitude
  std::string line3;  // "RISE: " and the time, "No Rise Today", "Up all day", "Down all day"
  std::string line4;  // "SET : " and the time, "No Set Today", or empty after an all-day text
};

// What the panel lines are made of: the date fields' texts as shown, and the stored location.
struct RiseSetLineInput {
  std::string dayText;
  std::string monthText;  // month number, "1".."12"
  std::string yearText;
  double hoursToUniversal = 0;
  std::string locationName;
  double latitudeDeg = 0;
  double longitudeDeg = 0;
};

RiseSetLines MakeRiseSetLines(const RiseSetLineInput& input, const MoonRiseSetResult& result);

// "Jan".."Dec" for the month texts "1".."12" exactly; an empty text for anything else.
std::string MonthAbbreviation(const std::string& monthText);

// The observer's clock offset from UT, signed: "+10", "-5", "+9.5", "0".
std::string ClockOffsetText(double hoursToUniversal);
