/*
 * Builds the two lines of text the Tonight window shows about a night: one for the Moon's horizon
 * events, and one for the Sun's twilights followed by when the Moon is up in the dark. Every time
 * is formatted through the C locale as a 24-hour clock in the place's zone. An event outside the
 * noon-to-noon window gets a weekday in front, so it cannot be read as falling on the wrong day.
 * MoonTonightLine describes each visit of the Moon to the dark sky when there is one, and
 * otherwise lists whatever events fall in the window.
 */
#include "tonight/night_lines.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include "time/qt_time.h"

namespace {

// The C locale keeps the text the same whatever the user's language; "HH:mm" is a 24-hour clock.
QString Clock(Instant instant, const QTimeZone& zone) {
  return QLocale::c().toString(ToQDateTime(instant, zone), QStringLiteral("HH:mm"));
}

// The clock inside the noon-to-noon window, with the weekday outside it.
QString WindowClock(Instant instant, const NightWindow& w, const QTimeZone& zone) {
  // The window is half-open: an event at exactly the next noon already carries its weekday.
  if (instant >= w.start && instant < w.end) return Clock(instant, zone);
  return QLocale::c().toString(ToQDateTime(instant, zone), QStringLiteral("ddd HH:mm"));
}

QString EventText(const HorizonEvent& e, const NightWindow& w, const QTimeZone& zone) {
  const QString when = WindowClock(e.instant, w, zone);
  switch (e.kind) {
    case HorizonEventKind::Rise:
      return QStringLiteral("rises %1").arg(when);
    case HorizonEventKind::Transit:
      return QStringLiteral("transits %1 at %2\u00B0")
          .arg(when, QString::number(e.altitudeDeg, 'f', 1));
    // Set breaks out to the shared return after the switch, which also catches any other kind
    // value, so the function always returns text.
    case HorizonEventKind::Set:
      break;
  }
  return QStringLiteral("sets %1").arg(when);
}

}  // namespace

QString MoonTonightLine(const NightEvents& night, const QTimeZone& zone) {
  const NightWindow& w = night.window;
  // A Moon that neither rises nor sets is settled here, before the visits are looked at.
  if (night.moonStay == MoonStay::UpThroughout) return QStringLiteral("Up all day");
  if (night.moonStay == MoonStay::DownThroughout) return QStringLiteral("Down all day");
  QStringList parts;
  if (!night.moonVisits.empty()) {
    // Each stay in tonight's sky, from its rise to its set, with the transits between.
    for (const MoonVisit& visit : night.moonVisits) {
      // A visit with no rise began before the window; the clock shown is the window's start less
      // the margin, which lies outside the window and so carries its weekday.
      if (!visit.rise)
        parts << QStringLiteral("up since before %1")
                     .arg(WindowClock(w.start.PlusSeconds(-kNightMoonMarginSeconds), w, zone));
      // Each visit scans all events and keeps those within its bounds, inclusive, so the rise and
      // the set themselves are listed; an open bound accepts every event on that side.
      for (const HorizonEvent& e : night.moonEvents)
        if ((!visit.rise || e.instant >= *visit.rise) && (!visit.set || e.instant <= *visit.set))
          parts << EventText(e, w, zone);
      // The end plus the margin lies at or after the window's end, so this clock also carries its
      // weekday.
      if (!visit.set)
        parts << QStringLiteral("up until after %1")
                     .arg(WindowClock(w.end.PlusSeconds(kNightMoonMarginSeconds), w, zone));
    }
    return parts.join(QStringLiteral(", "));
  }
  // Not in the dark sky tonight (or no dark sky): the events from noon to noon.
  for (const HorizonEvent& e : night.moonEvents)
    if (e.instant >= w.start && e.instant < w.end) parts << EventText(e, w, zone);
  const QString events = parts.join(QStringLiteral(", "));
  // A non-empty dark interval means the Moon stays out of it; with no dark sky at all only the
  // events are given.
  if (night.night.end > night.night.start)
    return QStringLiteral("below the horizon all night: ") + events;
  return events;
}

QString SunNightLine(const NightEvents& night, const QTimeZone& zone) {
  // Polar day is the whole sentence: no twilights and no Moon spans follow.
  if (night.sun == SunNight::PolarDay)
    return QStringLiteral("Polar day: the Sun does not set tonight.");
  QStringList parts;
  // Polar night goes on to list whatever twilights still occur.
  if (night.sun == SunNight::PolarNight)
    parts << QStringLiteral("Polar night: the Sun does not rise");
  const auto add = [&](const char* name, const std::optional<Instant>& when) {
    if (when) parts << QStringLiteral("%1 %2").arg(QLatin1String(name), Clock(*when, zone));
  };
  add("sunset", night.sunset);
  add("civil dusk", night.civilDusk);
  add("nautical dusk", night.nauticalDusk);
  // With both astronomical ends known, darkness is one range joined by an en dash; otherwise each
  // end stands alone.
  if (night.astronomicalDusk && night.astronomicalDawn) {
    parts << QStringLiteral("dark %1\u2013%2")
                 .arg(Clock(*night.astronomicalDusk, zone), Clock(*night.astronomicalDawn, zone));
  } else {
    add("dark from", night.astronomicalDusk);
    add("dark until", night.astronomicalDawn);
  }
  add("nautical dawn", night.nauticalDawn);
  add("civil dawn", night.civilDawn);
  add("sunrise", night.sunrise);
  // The checks run from the lightest case down, so only the first missing pair is described.
  if (night.sun == SunNight::Ordinary) {
    // The deepest twilight the night reaches, when it never gets fully dark.
    if (!night.civilDusk && !night.civilDawn)
      parts << QStringLiteral("twilight all night");
    else if (!night.nauticalDusk && !night.nauticalDawn)
      parts << QStringLiteral("civil twilight at its darkest");
    else if (!night.astronomicalDusk && !night.astronomicalDawn)
      parts << QStringLiteral("never fully dark");
  }
  QString text = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
  // The text always ends in '.', so it is never empty and text[0] exists; "sunset 20:10, …"
  // becomes "Sunset 20:10, …".
  text[0] = text[0].toUpper();
  QStringList spans;
  for (const TimeSpan& span : night.moonUp)
    spans << Clock(span.start, zone) + QStringLiteral("\u2013") + Clock(span.end, zone);
  // The Moon sentence is added only when the night has a dark interval.
  if (night.night.end > night.night.start)
    text += spans.isEmpty() ? QStringLiteral(" The Moon is not up in the night.")
                            : QStringLiteral(" The Moon is up in the night ") +
                                  spans.join(QStringLiteral(", ")) + QLatin1Char('.');
  return text;
}
