/*
 * Qt Test cases for the eyepiece-view arithmetic and the instrument-profile checks. They cover
 * what ViewThrough gives for magnification, true field, exit pupil and orientation, and when it
 * gives nothing at all. They also cover SpanOnTheMoonKm, the messages from ProfileProblem and the
 * round trip of telescope-kind keys. Each data-driven slot pairs a _data method that adds rows
 * with a body that reads them back through QFETCH. Scope and Ocular build bare profiles, so a row
 * changes only the figures under test.
 */
#include <QtTest>
#include <cmath>

#include "instruments/eyepiece_view.h"
#include "instruments/instrument_profiles.h"

namespace {

// Magnifications and fields follow from a division or two; only rounding can differ.
constexpr double kTolerance = 1e-9;

// Builds a Telescope with a fixed non-empty name, so ProfileProblem's name check passes unless a
// test sets the name itself. The star diagonal is off unless asked for.
Telescope Scope(TelescopeKind kind, double apertureMm, double focalMm, bool diagonal = false) {
  Telescope t;
  t.name = "scope";
  t.kind = kind;
  t.apertureMm = apertureMm;
  t.focalLengthMm = focalMm;
  t.starDiagonal = diagonal;
  return t;
}

// Builds an Eyepiece with a fixed non-empty name, so only the two figures given can raise a
// profile problem.
Eyepiece Ocular(double focalMm, double apparentDeg) {
  Eyepiece e;
  e.name = "eyepiece";
  e.focalLengthMm = focalMm;
  e.apparentFieldDeg = apparentDeg;
  return e;
}

}  // namespace

// Declaring the two enums as metatypes lets QTest::addColumn and QFETCH carry them through
// QVariant in the orientation table.
Q_DECLARE_METATYPE(TelescopeKind)
Q_DECLARE_METATYPE(ViewOrientation)

class TestInstruments : public QObject {
  Q_OBJECT

 private slots:
  void Magnification_data();
  void Magnification();
  void OrientationFollowsKindAndDiagonal_data();
  void OrientationFollowsKindAndDiagonal();
  void UnknownFiguresGiveNoView();
  void SpanOnTheMoon();
  void ProfileProblemsNameTheField_data();
  void ProfileProblemsNameTheField();
  void KindKeysRoundTrip();
};

// Expected values are written as their formulas: magnification = focal × Barlow factor / eyepiece
// focal, true field = apparent field / magnification, exit pupil = aperture / magnification. For
// example, 1200 / 25 gives 48x, so the field is 52 / 48 ≈ 1.083° and the exit pupil is 200 / 48 ≈
// 4.17 mm. A factor of 0.0 means no Barlow.
void TestInstruments::Magnification_data() {
  QTest::addColumn<double>("focalMm");
  QTest::addColumn<double>("apertureMm");
  QTest::addColumn<double>("eyepieceMm");
  QTest::addColumn<double>("apparentDeg");
  QTest::addColumn<double>("barlow");
  QTest::addColumn<double>("magnification");
  QTest::addColumn<double>("trueFieldDeg");
  QTest::addColumn<double>("exitPupilMm");
  // clang-format off
  QTest::newRow("200/1200 Dobsonian, 25 mm 52 deg")    << 1200.0 << 200.0 << 25.0 << 52.0 << 0.0 << 48.0  << 52.0 / 48  << 200.0 / 48;
  QTest::newRow("same with a 2x Barlow")               << 1200.0 << 200.0 << 25.0 << 52.0 << 2.0 << 96.0  << 52.0 / 96  << 200.0 / 96;
  QTest::newRow("80/400 refractor, 6 mm 82 deg")       << 400.0  << 80.0  << 6.0  << 82.0 << 0.0 << 400.0 / 6 << 82.0 * 6 / 400 << 80.0 * 6 / 400;
  // A factor below 1 acts as a reducer through the same formula: 2032 × 0.63 / 40 ≈ 32x, so the
  // field widens and the exit pupil grows.
  QTest::newRow("SCT with a 0.63 reducer")             << 2032.0 << 203.0 << 40.0 << 44.0 << 0.63 << 2032.0 * 0.63 / 40 << 44.0 * 40 / (2032 * 0.63) << 203.0 * 40 / (2032 * 0.63);
  // An apparent field of 0 still gives a view, with a true field of 0; magnification 1000 / 10 =
  // 100 and exit pupil 100 / 100 = 1 mm are still worked out.
  QTest::newRow("apparent field not known")            << 1000.0 << 100.0 << 10.0 << 0.0  << 0.0 << 100.0 << 0.0 << 1.0;
  // An aperture of 0 gives an exit pupil of 0, while the magnification (100x) and the true field
  // (50 / 100 = 0.5°) still come out.
  QTest::newRow("aperture not known")                  << 1000.0 << 0.0   << 10.0 << 50.0 << 0.0 << 100.0 << 0.5 << 0.0;
  // clang-format on
}

void TestInstruments::Magnification() {
  QFETCH(double, focalMm);
  QFETCH(double, apertureMm);
  QFETCH(double, eyepieceMm);
  QFETCH(double, apparentDeg);
  QFETCH(double, barlow);
  QFETCH(double, magnification);
  QFETCH(double, trueFieldDeg);
  QFETCH(double, exitPupilMm);
  const Telescope scope = Scope(TelescopeKind::Newtonian, apertureMm, focalMm);
  const Eyepiece eyepiece = Ocular(eyepieceMm, apparentDeg);
  Barlow lens;
  lens.factor = barlow;
  // A factor of 0 is never handed to ViewThrough; the row passes nullptr instead, which is how "no
  // Barlow" reaches the code under test.
  const std::optional<EyepieceView> view =
      ViewThrough(scope, &eyepiece, barlow > 0 ? &lens : nullptr);
  QVERIFY(view);
  // A tolerance is used instead of exact equality, because the table's formulas may divide in a
  // different order from ViewThrough.
  QVERIFY(std::fabs(view->magnification - magnification) < kTolerance);
  QVERIFY(std::fabs(view->trueFieldDeg - trueFieldDeg) < kTolerance);
  QVERIFY(std::fabs(view->exitPupilMm - exitPupilMm) < kTolerance);
}

// Refractors and catadioptrics turn on the diagonal: south up without one, mirrored with one.
// Newtonians stay south up and binoculars stay north up, whatever the diagonal flag says.
void TestInstruments::OrientationFollowsKindAndDiagonal_data() {
  QTest::addColumn<TelescopeKind>("kind");
  QTest::addColumn<bool>("diagonal");
  QTest::addColumn<ViewOrientation>("orientation");
  // clang-format off
  QTest::newRow("refractor straight through")    << TelescopeKind::Refractor    << false << ViewOrientation::SouthUp;
  QTest::newRow("refractor with a diagonal")     << TelescopeKind::Refractor    << true  << ViewOrientation::Mirrored;
  QTest::newRow("catadioptric straight through") << TelescopeKind::Catadioptric << false << ViewOrientation::SouthUp;
  QTest::newRow("catadioptric with a diagonal")  << TelescopeKind::Catadioptric << true  << ViewOrientation::Mirrored;
  QTest::newRow("Newtonian")                     << TelescopeKind::Newtonian    << false << ViewOrientation::SouthUp;
  QTest::newRow("Newtonian, diagonal ticked")    << TelescopeKind::Newtonian    << true  << ViewOrientation::SouthUp;
  QTest::newRow("binoculars")                    << TelescopeKind::Binoculars   << false << ViewOrientation::NorthUp;
  QTest::newRow("binoculars, diagonal ticked")   << TelescopeKind::Binoculars   << true  << ViewOrientation::NorthUp;
  // clang-format on
}

void TestInstruments::OrientationFollowsKindAndDiagonal() {
  QFETCH(TelescopeKind, kind);
  QFETCH(bool, diagonal);
  QFETCH(ViewOrientation, orientation);
  Telescope scope = Scope(kind, 80, 600, diagonal);
  // Binoculars give no view without their own magnification (see UnknownFiguresGiveNoView), so
  // this is set for every row to let the binocular rows reach the second check.
  scope.binocularMagnification = 10;
  QCOMPARE(OrientationOf(scope), orientation);
  const Eyepiece eyepiece = Ocular(20, 50);
  const std::optional<EyepieceView> view = ViewThrough(scope, &eyepiece);
  QVERIFY(view);
  // The orientation inside the view must agree with OrientationOf for the same scope.
  QCOMPARE(view->orientation, orientation);
}

void TestInstruments::UnknownFiguresGiveNoView() {
  const Eyepiece eyepiece = Ocular(10, 50);
  // A focal length of 0 counts as unknown, and ViewThrough returns nullopt instead of dividing by
  // it.
  QVERIFY(!ViewThrough(Scope(TelescopeKind::Refractor, 100, 0), &eyepiece));
  // A telescope other than binoculars needs an eyepiece; a null eyepiece gives no view.
  QVERIFY(!ViewThrough(Scope(TelescopeKind::Refractor, 100, 900), nullptr));
  const Eyepiece unknown = Ocular(0, 50);
  // An eyepiece focal length of 0 is unknown as well, so there is no view.
  QVERIFY(!ViewThrough(Scope(TelescopeKind::Refractor, 100, 900), &unknown));
  // Binoculars need no eyepiece but their own magnification.
  Telescope binoculars = Scope(TelescopeKind::Binoculars, 50, 0);
  // Binoculars with neither their own magnification nor an eyepiece give no view.
  QVERIFY(!ViewThrough(binoculars, nullptr));
  binoculars.binocularMagnification = 10;
  binoculars.binocularFieldDeg = 6.5;
  // An eyepiece is passed, but the binoculars' own figures decide the view: 10x, a 6.5° field, and
  // an exit pupil of 50 / 10 = 5 mm.
  const std::optional<EyepieceView> view = ViewThrough(binoculars, &eyepiece);
  QVERIFY(view);
  QCOMPARE(view->magnification, 10.0);
  QCOMPARE(view->trueFieldDeg, 6.5);
  QCOMPARE(view->exitPupilMm, 5.0);
}

void TestInstruments::SpanOnTheMoon() {
  // The Moon's own disc: 2 * asin(R / d) seen from the centre distance d spans 2 R tan()
  // at the near surface, a little less than the diameter.
  const double distanceKm = 384400;
  // The angle subtended by a sphere of radius 1737.4 km seen from its centre distance. The span it
  // covers at the near surface must fall short of 3474.8 km, twice that radius, yet exceed 3400.
  const double discDeg = 2 * std::asin(1737.4 / distanceKm) * 180 / M_PI;
  const double span = SpanOnTheMoonKm(discDeg, distanceKm);
  QVERIFY2(span > 3400 && span < 3474.8, qPrintable(QString::number(span)));
  // A 20' field at mean distance covers about 2200 km.
  QVERIFY(std::fabs(SpanOnTheMoonKm(20.0 / 60, distanceKm) - 2226.6) < 1.0);
}

// "which" picks the profile that is built; "first" and "second" are that profile's two figures,
// and an empty "problem" means none is expected.
void TestInstruments::ProfileProblemsNameTheField_data() {
  QTest::addColumn<int>("which");  // 0 telescope, 1 eyepiece, 2 Barlow, 3 finder field
  QTest::addColumn<QString>("name");
  QTest::addColumn<double>("first");
  QTest::addColumn<double>("second");
  QTest::addColumn<QString>("problem");
  // clang-format off
  QTest::newRow("sound telescope")          << 0 << "Dob 200" << 200.0 << 1200.0 << "";
  // Figures of 0 mean not known and are accepted, unlike negative or NaN values, which fail the
  // range check.
  QTest::newRow("figures not known")        << 0 << "Dob"     << 0.0   << 0.0    << "";
  // A name of spaces only counts as empty.
  QTest::newRow("empty name")               << 0 << "  "      << 200.0 << 1200.0 << "The name is empty.";
  QTest::newRow("name with a line break")   << 0 << "a\nb"    << 200.0 << 1200.0 << "The name holds a line break or a control character.";
  QTest::newRow("negative aperture")        << 0 << "Dob"     << -5.0  << 1200.0 << "The aperture must lie between 1 and 2000 mm.";
  // NaN fails the aperture range check and gives the same message as a negative aperture.
  QTest::newRow("aperture not a number")    << 0 << "Dob"     << qQNaN() << 1200.0 << "The aperture must lie between 1 and 2000 mm.";
  QTest::newRow("focal length too long")    << 0 << "Dob"     << 200.0 << 1e6    << "The focal length must lie between 1 and 50000 mm.";
  QTest::newRow("sound eyepiece")           << 1 << "Plossl"  << 25.0  << 52.0   << "";
  QTest::newRow("eyepiece too long")        << 1 << "Plossl"  << 250.0 << 52.0   << "The focal length must lie between 1 and 100 mm.";
  QTest::newRow("apparent field too wide")  << 1 << "Plossl"  << 25.0  << 180.0  << "The apparent field must lie between 10 and 130 degrees.";
  QTest::newRow("sound Barlow")             << 2 << "2x"      << 2.0   << 0.0    << "";
  QTest::newRow("Barlow factor too large")  << 2 << "10x"     << 10.0  << 0.0    << "The factor must lie between 0.2 and 6.";
  QTest::newRow("8x50 finder")              << 3 << "Dob"     << 6.0   << 0.0    << "";
  QTest::newRow("finder field too wide")    << 3 << "Dob"     << 40.0  << 0.0    << "The finder's field must lie between 0.1 and 15 degrees.";
  // clang-format on
}

void TestInstruments::ProfileProblemsNameTheField() {
  QFETCH(int, which);
  QFETCH(QString, name);
  QFETCH(double, first);
  QFETCH(double, second);
  QFETCH(QString, problem);
  std::string found;
  // Case 3 keeps a sound 200/1200 telescope and changes only finderFieldDeg, so the only possible
  // problem is the finder's. The Barlow case uses "first" alone, as its factor.
  if (which == 0) {
    Telescope t = Scope(TelescopeKind::Newtonian, first, second);
    t.name = name.toStdString();
    found = ProfileProblem(t);
  } else if (which == 3) {
    Telescope t = Scope(TelescopeKind::Newtonian, 200, 1200);
    t.name = name.toStdString();
    t.finderFieldDeg = first;
    found = ProfileProblem(t);
  } else if (which == 1) {
    Eyepiece e = Ocular(first, second);
    e.name = name.toStdString();
    found = ProfileProblem(e);
  } else {
    Barlow b;
    b.name = name.toStdString();
    b.factor = first;
    found = ProfileProblem(b);
  }
  // QString::fromStdString of an empty string compares equal to the empty "problem" cell, so sound
  // rows pass only when ProfileProblem returns nothing.
  QCOMPARE(QString::fromStdString(found), problem);
}

// Every one of the four kinds must come back from its key, wrapped in an optional.
void TestInstruments::KindKeysRoundTrip() {
  for (const TelescopeKind kind : {TelescopeKind::Refractor, TelescopeKind::Newtonian,
                                   TelescopeKind::Catadioptric, TelescopeKind::Binoculars}) {
    QCOMPARE(TelescopeKindFromKey(TelescopeKindKey(kind)), std::optional(kind));
  }
  // A capitalised kind name is not a key, and neither is an empty string; both give nullopt.
  QVERIFY(!TelescopeKindFromKey("Refractor"));
  QVERIFY(!TelescopeKindFromKey(""));
}

// QTEST_GUILESS_MAIN gives a main built on QCoreApplication. The .moc include supplies the
// meta-object code for this Q_OBJECT class, which is declared in the .cpp and not in a header.
QTEST_GUILESS_MAIN(TestInstruments)
#include "test_instruments.moc"
