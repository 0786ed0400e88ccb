#pragma once

#include <string>

#include "text/date_fields.h"

// Everything the control panel shows for one computation: the four panel lines, the AgeDay
// that picks the phase picture, the picture and the year computed with.
struct PanelEphemeris {
  DateFields fields;  // the date fields after the computation
  std::string dateLine;
  std::string ageLine;
  std::string radiiLine;
  std::string kmLine;
  double ageDay = 0.0;
  int pictureNumber = 0;
  int calcYear = 0;
};

// "Current": today's date in the start-up form of the fields, the computed age as it is.
PanelEphemeris CurrentEphemeris(int day, int month, int year);

// The end of every date step: the Moon for the fields as they read, with the fixed-date
// table applied.
PanelEphemeris FieldsEphemeris(const DateFields& fields);
