/*
 * Checks the iCalendar text that PlanCalendar builds from a feature, a site, the planned windows
 * and an export stamp. The raw output is checked for CR LF endings, for line length and for folds
 * that fall between whole UTF-8 characters. It is then unfolded into logical lines to check
 * properties: escaping of TEXT values, one event per window, stamps, position, and UIDs that stay
 * the same across exports but change with the site. An empty list of windows must still give a
 * well-formed calendar with no events.
 */
#include <QtTest>
#include <set>

#include "ephemeris/plan_calendar.h"
#include "time/instant.h"

namespace {

// RFC 5545: lines end in CR LF and hold at most 75 octets; a folded line goes on with a blank.
constexpr int kLongestLineOctets = 75;

// Splits on LF, drops the CR by chopping one byte, and appends each continuation line (one
// starting with a space) to the previous line, minus that space. The first line must not be a
// continuation. Each physical line is decoded on its own, so folds must fall between whole
// characters.
QStringList Unfolded(const std::string& text) {
  QStringList lines;
  const QByteArray bytes = QByteArray::fromStdString(text);
  for (const QByteArray& raw : bytes.split('\n')) {
    // Skips the empty piece after the final LF.
    if (raw.isEmpty()) continue;
    const QString line = QString::fromUtf8(raw.chopped(1));
    if (line.startsWith(' '))
      lines.last() += line.mid(1);
    else
      lines << line;
  }
  return lines;
}

// Only the times and the Sun's altitude range vary. The Moon altitude, colongitude, minutes and
// rank are fixed, and bestMinutes of 95 shows up as "95 min" in the description.
PlanWindow Window(const char* start, const char* end, double sunFrom, double sunTo) {
  PlanWindow w;
  w.start = *Instant::FromIsoText(start);
  w.end = *Instant::FromIsoText(end);
  w.featureSunStartDeg = sunFrom;
  w.featureSunEndDeg = sunTo;
  w.moonAltitudeMaxDeg = 41.2;
  w.colongitudeStartDeg = 9.5;
  w.bestMinutes = 95;
  w.rank = 1;
  return w;
}

}  // namespace

class TestPlanCalendar : public QObject {
  Q_OBJECT

 private slots:
  void oneEventPerWindowAsCalendarsRead() {
    // A name with the characters a TEXT value escapes, and a long UTF-8 description to fold.
    const NamedFeature feature{"Mons; Test, \\Ridge", -21.7, -7.7, 116, -1};
    const std::vector<PlanWindow> windows = {
        Window("2027-03-16T18:39:37Z", "2027-03-17T01:53:59Z", 8.2, 11.6),
        Window("2027-04-14T19:02:00Z", "2027-04-14T23:40:30Z", 1.0, 3.1)};
    const std::string text = PlanCalendar(feature, {51.48, -0.13}, windows,
                                          *Instant::FromIsoText("2026-12-14T10:00:05Z"));
    // Every line ends in CR LF and holds at most 75 octets, never cut inside a character.
    QVERIFY(text.size() > 2 && text.substr(text.size() - 2) == "\r\n");
    for (const QByteArray& raw : QByteArray::fromStdString(text).split('\n')) {
      if (raw.isEmpty()) continue;
      QVERIFY2(raw.endsWith('\r'), raw.constData());
      // The raw line still holds its CR, so one is subtracted to count the content octets.
      QVERIFY2(raw.size() - 1 <= kLongestLineOctets, raw.constData());
      QVERIFY(QString::fromUtf8(raw).toUtf8() == raw);  // whole characters only
    }
    const QStringList lines = Unfolded(text);
    QCOMPARE(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
    QCOMPARE(lines.last(), QStringLiteral("END:VCALENDAR"));
    QVERIFY(lines.contains(QStringLiteral("VERSION:2.0")));
    QVERIFY(lines.filter(QRegularExpression("^PRODID:.+")).size() == 1);
    QCOMPARE(lines.count(QStringLiteral("BEGIN:VEVENT")), 2);
    QCOMPARE(lines.count(QStringLiteral("END:VEVENT")), 2);
    // Both events carry the export stamp in basic UTC form, so 10:00:05Z becomes 100005Z.
    QCOMPARE(lines.filter(QRegularExpression("^DTSTAMP:20261214T100005Z$")).size(), 2);
    QVERIFY(lines.contains(QStringLiteral("DTSTART:20270316T183937Z")));
    QVERIFY(lines.contains(QStringLiteral("DTEND:20270317T015359Z")));
    QVERIFY(lines.contains(QStringLiteral("DTSTART:20270414T190200Z")));
    // Semicolon, comma and backslash each gain a backslash, and the Sun's range follows with
    // degree signs.
    QVERIFY(lines.contains(QStringLiteral(
        "SUMMARY:Mons\\; Test\\, \\\\Ridge: Sun 8.2\u00B0 to 11.6\u00B0 (sunrise)")));
    // Four decimals, with latitude and longitude separated by a semicolon.
    QVERIFY(lines.contains(QStringLiteral("GEO:51.4800;-0.1300")));
    const QStringList uids = lines.filter(QRegularExpression("^UID:"));
    QCOMPARE(uids.size(), 2);
    QVERIFY(uids[0] != uids[1]);
    // The UID holds a slug of the name: lower case, punctuation dropped, words joined by hyphens.
    QVERIFY(uids[0].contains(QStringLiteral("mons-test-ridge")));
    // The description keeps its line breaks as escapes and its figures.
    const QString description = lines.filter(QRegularExpression("^DESCRIPTION:"))[0];
    QVERIFY(description.contains(QStringLiteral("\\n")));
    QVERIFY(description.contains(QStringLiteral("95 min")));
    QVERIFY(!description.contains('\n'));
  }

  // A later export of the same plan names each window's event alike, so a calendar updates it.
  void sameWindowSameUid() {
    const NamedFeature feature{"Copernicus", 9.6, -20.1, 96, -1};
    const std::vector<PlanWindow> windows = {
        Window("2027-03-16T18:39:37Z", "2027-03-17T01:53:59Z", 2, 9)};
    // Builds a one-event calendar and returns its UID line, so that the export stamp and the
    // latitude can be varied separately.
    const auto uid = [&](const char* stamp, double lat) {
      return Unfolded(PlanCalendar(feature, {lat, 0}, windows, *Instant::FromIsoText(stamp)))
          .filter(QRegularExpression("^UID:"))[0];
    };
    // Two different export stamps at the same site must give the same UID.
    QCOMPARE(uid("2026-12-14T10:00:00Z", 51.5), uid("2027-01-02T08:30:00Z", 51.5));
    // Changing only the latitude must change the UID.
    QVERIFY(uid("2026-12-14T10:00:00Z", 51.5) != uid("2026-12-14T10:00:00Z", -33.9));
  }

  void noWindowsIsAnEmptyCalendar() {
    // Default site and no windows: only the calendar wrapper remains.
    const QStringList lines =
        Unfolded(PlanCalendar({"X", 0, 0}, {}, {}, *Instant::FromIsoText("2026-12-14T10:00:00Z")));
    QCOMPARE(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
    QCOMPARE(lines.last(), QStringLiteral("END:VCALENDAR"));
    QVERIFY(!lines.contains(QStringLiteral("BEGIN:VEVENT")));
  }
};

QTEST_GUILESS_MAIN(TestPlanCalendar)
#include "test_plan_calendar.moc"
