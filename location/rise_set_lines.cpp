/*
 * Builds the four panel lines for one rise/set result: the date, with the month's abbreviation and
 * the observer's clock offset, then the place, then either the rise and set times or a single
 * all-day text. The offset is shown with the sign opposite to the stored hours to Universal Time.
 */
#include "location/rise_set_lines.h"

#include "location/location_entry.h"
#include "text/month_names.h"
#include "text/number_text.h"

namespace {

std::string EventTime(const char* head, int hour, int minute) {
  return head + NumberText(hour) + ":" + NumberText(minute);
}

}  // namespace

std::string MonthAbbreviation(const std::string& monthText) {
  return MonthNameForField(monthText).value_or(std::string());
}

std::string ClockOffsetText(double hoursToUniversal) {
  const std::string offset = PlainNumberText(-hoursToUniversal);
  // Stored hours are negated so that east reads positive: -10 becomes "10" and gets a "+", while 5
  // becomes "-5" and keeps its own sign.
  if (offset == "0" || offset.front() == '-') return offset;
  return "+" + offset;
}

RiseSetLines MakeRiseSetLines(const RiseSetLineInput& input, const MoonRiseSetResult& result) {
  RiseSetLines lines;
  lines.line1 = input.dayText + " " + MonthAbbreviation(input.monthText) + " " + input.yearText +
                " TZ " + ClockOffsetText(input.hoursToUniversal);
  lines.line2 = !input.locationName.empty()
                    ? input.locationName
                    : CoordinatesLine(input.latitudeDeg, input.longitudeDeg);

  // An all-day text is chosen only when neither event was found and the end altitude has a sign;
  // line4 then stays empty.
  if (result.RiseFound || result.SetFound || result.EndAltitudeSign == 0) {
    lines.line3 = result.RiseFound ? EventTime("RISE: ", result.RiseHour, result.RiseMinute)
                                   : "No Rise Today";
    lines.line4 =
        result.SetFound ? EventTime("SET : ", result.SetHour, result.SetMinute) : "No Set Today";
  } else {
    lines.line3 = result.EndAltitudeSign > 0 ? "Up all day" : "Down all day";
  }
  return lines;
}
