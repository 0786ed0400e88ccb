#include "location/rise_set_handler.h"

#include <optional>
#include <string>
#include <utility>

#include "ephemeris/moon_rise_set.h"
#include "location/location_dialog.h"
#include "location/rise_set_lines.h"
#include "session/session.h"
#include "settings/remembered_place.h"
#include "state/global.h"
#include "text/number_text.h"
#include "time/calendar_date.h"
#include "widgets/displayed_date.h"
#include "widgets/information_panel.h"
#include "widgets/latin1_text.h"

namespace {

constexpr double kDegreesPerTurn = 360;

struct StoredLocation {
  double latitudeDeg;
  double longitudeDeg;
  double hoursToUniversal;
};

// The location the dialog stored, when all of it is there and readable.
std::optional<StoredLocation> ReadStoredLocation(const ObserverLocation& observer) {
  if (observer.ObsLongitude.empty() || observer.ObsLatitude.empty() ||
      observer.ObsTimeZone.empty()) {
    return std::nullopt;
  }
  const std::optional<double> latitude = ParseDecimalNumber(observer.ObsLatitude);
  const std::optional<double> longitude = ParseDecimalNumber(observer.ObsLongitudeSaved);
  const std::optional<double> hours = ParseDecimalNumber(observer.ObsTimeZone);
  if (!latitude || !longitude || !hours) return std::nullopt;
  return StoredLocation{*latitude, *longitude, *hours};
}

}  // namespace

RiseSetHandler::RiseSetHandler(QWidget& window, DisplayedDate& date, InformationPanel& panel,
                               std::function<void()> beforeDialog)
    : QObject(&window),
      window_(window),
      date_(date),
      panel_(panel),
      beforeDialog_(std::move(beforeDialog)) {}

void RiseSetHandler::RiseSetPressed() {
  const DateFields& shown = date_.Fields();
  const CalendarDate shownDate{static_cast<int>(ReadNumber(shown.year)),
                               static_cast<int>(ReadNumber(shown.month)),
                               static_cast<int>(ReadNumber(shown.day))};
  std::optional<StoredLocation> location = ReadStoredLocation(GLOBAL);
  if (!location) {
    if (beforeDialog_) beforeDialog_();
    {
      LocationDialog dialog(panel_, &window_);
      dialog.SetShownDate(shownDate);
      dialog.exec();
    }
    // The dialog's uncovering of the window, whenever the desktop reports it, uncovered the
    // lines written before these; the panel does not count it against them.
    if (GLOBAL.LocateCancelled == 1) return;
    location = ReadStoredLocation(GLOBAL);
    if (!location) return;
  }
  // A place with a real clock takes that clock's offset on the shown date.
  if (const std::optional<QTimeZone> zone = KnownZone(GLOBAL.ObsZoneId);
      zone && shownDate.IsValid())
    location->hoursToUniversal = *ParseDecimalNumber(ZoneHoursToUniversalText(*zone, shownDate));

  // Kept as the working fraction of a turn until the next press starts again from the copy.

  RiseSetLineInput lineInput;
  const DateFields& fields = date_.Fields();
  lineInput.dayText = fields.day;
  lineInput.monthText = fields.month;
  lineInput.yearText = fields.year;
  lineInput.hoursToUniversal = location->hoursToUniversal;
  lineInput.locationName = GLOBAL.LocationName;
  lineInput.latitudeDeg = location->latitudeDeg;
  lineInput.longitudeDeg = location->longitudeDeg;
  Session::RiseSetComputed(PlainNumberText(location->longitudeDeg / kDegreesPerTurn),
                           static_cast<int>(ReadNumber(lineInput.yearText)));

  MoonRiseSetInput input;
  input.Year = ReadNumber(lineInput.yearText);
  input.Month = ReadNumber(lineInput.monthText);
  input.Day = ReadNumber(lineInput.dayText);
  input.LatitudeDeg = location->latitudeDeg;
  input.LongitudeDeg = location->longitudeDeg;
  input.HoursToUniversal = location->hoursToUniversal;
  const RiseSetLines lines = MakeRiseSetLines(lineInput, MoonRiseSet(input));

  panel_.ShowLines(PanelWriter::RiseSet, Latin1Text(lines.line1), Latin1Text(lines.line2),
                   Latin1Text(lines.line3), Latin1Text(lines.line4));
}
