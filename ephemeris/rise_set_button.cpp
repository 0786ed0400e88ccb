/*
 * Handles presses of the viewer's Command11 button. It looks for a stored observer location and
 * opens the Locate dialog when any part of it is missing or unreadable. It then reads the
 * displayed day, month and year from three labels, computes the Moon's rise and set, and writes
 * four lines to the information panel. Location data passes through GLOBAL fields both ways: the
 * dialog fills them, ReadStoredLocation parses them, and the handler rewrites ObsLongitude
 * afterwards.
 */
#include "ephemeris/rise_set_button.h"

#include <QLabel>
#include <QPushButton>
#include <optional>
#include <string>

#include "app/viewer.h"
#include "ephemeris/moon_ephemeris.h"
#include "ephemeris/moon_rise_set.h"
#include "location/locate.h"
#include "location/rise_set_lines.h"
#include "map/map_canvas.h"
#include "state/global.h"
#include "text/number_text.h"
#include "widgets/information_panel.h"

namespace {

constexpr double kDegreesPerTurn = 360;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Latin1Bytes(const QLabel* label) {
  return label->text().toLatin1().toStdString();
}

struct StoredLocation {
  double latitudeDeg;
  double longitudeDeg;
  double hoursToUniversal;
};

// The location the dialog stored, when all of it is there and readable.
std::optional<StoredLocation> ReadStoredLocation() {
  if (GLOBAL.ObsLongitude.empty() || GLOBAL.ObsLatitude.empty() || GLOBAL.ObsTimeZone.empty()) {
    return std::nullopt;
  }
  const std::optional<double> latitude = ParseDecimalNumber(GLOBAL.ObsLatitude);
  const std::optional<double> longitude = ParseDecimalNumber(GLOBAL.ObsLongitudeSaved);
  const std::optional<double> hours = ParseDecimalNumber(GLOBAL.ObsTimeZone);
  // A field that fails to parse is treated the same as a missing one.
  if (!latitude || !longitude || !hours) return std::nullopt;
  return StoredLocation{*latitude, *longitude, *hours};
}

}  // namespace

RiseSetButton::RiseSetButton(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {
  // The QObject parent is the viewer, so this object is destroyed with it.
  connect(viewer_.Command11, &QPushButton::clicked, this, &RiseSetButton::Command11Click);
}

void RiseSetButton::Command11Click() {
  std::optional<StoredLocation> location = ReadStoredLocation();
  if (!location) {
    viewer_.Picture1->update();
    viewer_.DeselectOverlayOptions();
    {
      // The dialog runs modally and lives only in this block; exec returns once the dialog closes.
      Locate dialog(*viewer_.Information, &viewer_);
      dialog.exec();
    }
    // The dialog's uncovering of the window, whenever the desktop reports it, uncovered the
    // lines written before these; the panel does not count it against them.
    if (GLOBAL.LocateCancelled == 1) return;
    // The location is read again after the dialog. If it is still incomplete, the press ends
    // without output.
    location = ReadStoredLocation();
    if (!location) return;
  }

  // Kept as the working fraction of a turn until the next press starts again from the copy.
  GLOBAL.ObsLongitude = PlainNumberText(location->longitudeDeg / kDegreesPerTurn);

  RiseSetLineInput lineInput;
  lineInput.dayText = Latin1Bytes(viewer_.Label15);
  lineInput.monthText = Latin1Bytes(viewer_.Label16);
  lineInput.yearText = Latin1Bytes(viewer_.Label17);
  lineInput.hoursToUniversal = location->hoursToUniversal;
  lineInput.locationName = GLOBAL.LocationName;
  lineInput.latitudeDeg = location->latitudeDeg;
  lineInput.longitudeDeg = location->longitudeDeg;
  // CalcYear is set from the displayed year before the rise and set are computed.
  GLOBAL.CalcYear = static_cast<int>(ReadNumber(lineInput.yearText));

  MoonRiseSetInput input;
  // Year, month and day are read from the same label texts that the line input carries, so the
  // computation and the printed lines refer to one date.
  input.Year = ReadNumber(lineInput.yearText);
  input.Month = ReadNumber(lineInput.monthText);
  input.Day = ReadNumber(lineInput.dayText);
  input.LatitudeDeg = location->latitudeDeg;
  input.LongitudeDeg = location->longitudeDeg;
  input.HoursToUniversal = location->hoursToUniversal;
  const RiseSetLines lines = MakeRiseSetLines(lineInput, MoonRiseSet(input));

  // The four lines are converted back from Latin-1, matching the way the labels were read.
  viewer_.Information->ShowLines(PanelWriter::RiseSet, Latin1(lines.line1), Latin1(lines.line2),
                                 Latin1(lines.line3), Latin1(lines.line4));
}
