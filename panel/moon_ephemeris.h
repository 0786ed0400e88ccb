#pragma once

#include <string>

// The Moon for a calendar date from a short mean-element model: the date's Julian day
// number, the fractions of the synodic and anomalistic months since two epochs, and a
// three-term series for the distance. Time of day and place play no part.

struct MoonForDate {
  double julianDay = 0.0;           // whole number, noon-based Julian day number
  double ageDays = 0.0;             // days since the last new moon, 0 to just under 29.53
  double distanceEarthRadii = 0.0;  // 56.0 to 64.8
};

// The Moon for day (1..31), month (1..12) and year; the calendar changes from Julian to
// Gregorian after 4 October 1582.
MoonForDate ComputeMoon(int day, int month, int year);

// The three panel lines for an age and a distance, and the age head that picks the picture.
struct EphemerisLines {
  std::string ageHead;    // first 3 characters of NumberText(age)
  std::string ageLine;    // "Age Days: " + age head
  std::string radiiLine;  // "Dist Earth Radii: " + whole Earth radii, cut
  std::string kmLine;     // "Dist Kms: " + kilometres, six whole digits and a tenth, cut
};

EphemerisLines EphemerisTexts(double ageDays, double distanceEarthRadii);

// The whole-day age read back from the age head (0.1..0.9 in tenths under one day).
double AgeDayFromHead(const std::string& ageHead);

// The phase picture number (0..28) for an AgeDay: the whole days of the age; every age under
// one day and an AgeDay of 29 show picture 0.
int PhasePictureNumber(double ageDay);

// The picture's path relative to the phase folder, in table form: 9 -> "\009.bmp".
std::string PhasePictureFile(int pictureNumber);
