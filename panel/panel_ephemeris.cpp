/*
 * Builds what the control panel shows for one date. Compute runs the Moon model, formats the three
 * lines and reads AgeDay back from the age head. ChoosePicture turns an AgeDay of 29 into 0 and
 * picks the picture number. The "Current" path uses today's fields as given, while the step path
 * parses the fields and applies the fixed-date table before the picture is chosen.
 */
#include "panel/panel_ephemeris.h"

#include "panel/fixed_dates.h"
#include "panel/moon_ephemeris.h"
#include "text/number_text.h"

namespace {

constexpr double kFullCycleAgeDay = 29;  // an age head of 29 shows the new moon

PanelEphemeris Compute(const DateFields& fields, int day, int month, int year) {
  const MoonForDate moon = ComputeMoon(day, month, year);
  const EphemerisLines lines = EphemerisTexts(moon.ageDays, moon.distanceEarthRadii);
  PanelEphemeris panel;
  panel.fields = fields;
  panel.dateLine = DateLine(fields);
  panel.ageLine = lines.ageLine;
  panel.radiiLine = lines.radiiLine;
  panel.kmLine = lines.kmLine;
  // AgeDay comes from the cut text, not from the unrounded age.
  panel.ageDay = AgeDayFromHead(lines.ageHead);
  panel.calcYear = year;
  return panel;
}

void ChoosePicture(PanelEphemeris& panel) {
  // The wrap also changes ageDay itself, so GLOBAL.AgeDay records 0 for such a date.
  if (panel.ageDay == kFullCycleAgeDay) panel.ageDay = 0;
  panel.pictureNumber = PhasePictureNumber(panel.ageDay);
}

}  // namespace

PanelEphemeris CurrentEphemeris(int day, int month, int year) {
  PanelEphemeris panel = Compute(TodayFields(day, month, year), day, month, year);
  ChoosePicture(panel);
  return panel;
}

PanelEphemeris FieldsEphemeris(const DateFields& fields) {
  // ReadNumber gives a double; the casts truncate it toward zero.
  const int year = static_cast<int>(ReadNumber(fields.year));
  const int month = static_cast<int>(ReadNumber(fields.month));
  const int day = static_cast<int>(ReadNumber(fields.day));
  PanelEphemeris panel = Compute(fields, day, month, year);
  // The override comes before ChoosePicture, so the picture follows kFixedDateAgeDay rather than
  // the computed age.
  if (FixedDateCheck(fields)) {
    panel.ageDay = kFixedDateAgeDay;
    panel.ageLine = kFixedDateAgeLine;
  }
  ChoosePicture(panel);
  return panel;
}
