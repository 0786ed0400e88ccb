#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "ephemeris/precise_moon.h"
#include "text/constants.h"
#include "time/qt_time.h"
#include "tonight/instrument_panel.h"
#include "tonight/telescope_moon_view.h"
#include "tonight/telescope_window.h"
#include "tonight/tonight_instant.h"

namespace {

// 2027-03-17 21:00 UTC from Paris: a waxing gibbous Moon high in the evening sky, so the
// observer stands a full Earth radius nearer than the Earth's centre does.
const QDateTime kEvening(QDate(2027, 3, 17), QTime(21, 0), QTimeZone::utc());
const ObserverSite kParis{48.85, 2.35};
// The circle's size is a product of exact figures: only rounding may differ.
constexpr double kShareTolerance = 1e-9;
// A circle drawn with an antialiased 2-pixel pen: its line's centre lies within a pixel of the
// circle's true radius.
constexpr double kDrawnTolerancePixels = 1.0;
// A move of the aim by a drag keeps to the pixel.
constexpr double kAimTolerancePixels = 1e-6;

Session::Place Paris() {
  Session::Place place;
  place.site = kParis;
  place.stored = true;
  place.name = "Paris";
  place.zone = QTimeZone("Europe/Paris");
  return place;
}

struct Instrument {
  TelescopeKind kind;
  double focalMm, eyepieceMm, apparentDeg, barlow;
  bool diagonal;
};

InstrumentChoice ChoiceOf(const Instrument& i) {
  InstrumentChoice c = InstrumentChoice::Default();
  c.telescope.kind = i.kind;
  c.telescope.focalLengthMm = i.focalMm;
  c.telescope.starDiagonal = i.diagonal;
  c.eyepiece.focalLengthMm = i.eyepieceMm;
  c.eyepiece.apparentFieldDeg = i.apparentDeg;
  c.barlow.factor = i.barlow;
  return c;
}

// The ring's colour: bluer than any grey of the Moon.
bool RingPixel(QRgb p) {
  return qBlue(p) - qRed(p) > 50 && qBlue(p) > 150;
}

// The drawn ring's crossings of the row through its centre, left and right, each the middle of
// the first run of ring pixels met coming in from the picture's edge; nothing when a crossing
// is off the picture (what is met then is the cross at the centre, within half the radius).
std::optional<std::pair<double, double>> RingCrossings(const QImage& image, QPointF centre,
                                                       double radius) {
  const int row = static_cast<int>(std::floor(centre.y()));
  const auto runMiddle = [&](int from, int step) -> std::optional<double> {
    int first = -1, last = -1;
    for (int x = from; x >= 0 && x < image.width(); x += step) {
      const bool ring = RingPixel(image.pixel(x, row));
      if (ring && first < 0) first = x;
      if (ring) last = x;
      if (!ring && first >= 0) break;
    }
    if (first < 0) return std::nullopt;
    const double middle = (first + last) / 2.0 + 0.5;
    if (std::fabs(middle - centre.x()) < radius / 2) return std::nullopt;
    return middle;
  };
  const std::optional<double> left = runMiddle(0, 1);
  const std::optional<double> right = runMiddle(image.width() - 1, -1);
  if (!left || !right) return std::nullopt;
  return std::make_pair(*left, *right);
}

void Drag(QWidget* widget, QPointF from, QPointF to) {
  const auto send = [widget](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  const int steps = 5;
  for (int i = 1; i <= steps; ++i)
    send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace

Q_DECLARE_METATYPE(Instrument)

class TestTelescopeView : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TonightInstant> instant_;
  std::unique_ptr<TelescopeWindow> window_;
  MoonFigures figures_;

  TelescopeMoonView& Moon() { return *window_->MoonView(); }
  QString Readout() {
    return window_->findChild<QLabel*>(QStringLiteral("TelescopeField"))->text();
  }

 private slots:
  void init() {
    instant_ = std::make_unique<TonightInstant>([] { return InstantFromQDateTime(kEvening); },
                                                [] { return Paris(); });
    window_ = std::make_unique<TelescopeWindow>(*instant_, TelescopeContext{});
    window_->resize(1100, 760);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    Moon().Refine();
    figures_ = ComputeMoonFigures(InstantFromQDateTime(kEvening), kParis);
  }
  void cleanup() {
    window_.reset();
    instant_.reset();
  }

  // The field's circle stands to the disc as the true field to the Moon's apparent diameter
  // from the observer, whatever the instrument and the zoom, and is drawn at that size.
  void theFieldCircleIsExact_data() {
    QTest::addColumn<Instrument>("instrument");
    QTest::addColumn<int>("zoomSteps");
    struct Row {
      const char* name;
      Instrument instrument;
    };
    const Row rows[] = {
        {"200/1200 Newtonian, 10 mm 52 deg", {TelescopeKind::Newtonian, 1200, 10, 52, 1, false}},
        {"same with a 2x Barlow", {TelescopeKind::Newtonian, 1200, 10, 52, 2, false}},
        {"80/400 refractor, diagonal, 25 mm 82 deg",
         {TelescopeKind::Refractor, 400, 25, 82, 1, true}},
        {"203/2032 SCT, 0.63 reducer, 40 mm 44 deg",
         {TelescopeKind::Catadioptric, 2032, 40, 44, 0.63, false}},
        {"SCT at 400x, 5 mm 68 deg", {TelescopeKind::Catadioptric, 2032, 5, 68, 1, true}},
    };
    for (const Row& row : rows) {
      for (const int steps : {0, 1, 4, 40}) {  // 40 steps: clamped at the largest zoom
        QTest::addRow("%s, zoom steps %d", row.name, steps) << row.instrument << steps;
      }
    }
  }
  void theFieldCircleIsExact() {
    QFETCH(Instrument, instrument);
    QFETCH(int, zoomSteps);
    window_->Instruments()->SetChoice(ChoiceOf(instrument));
    const QPointF anchor(Moon().width() * 0.4, Moon().height() * 0.55);
    for (int i = 0; i < zoomSteps; ++i)
      Moon().ZoomAt(Moon().Zoom() * TonightMoonView::kZoomStep, anchor);
    Moon().Refine();
    // Aimed at the picture's centre, the ring is in view wherever it fits.
    Moon().AimAt(QPointF(Moon().width() / 2.0, Moon().height() / 2.0));
    const auto circle = Moon().FieldCircle();
    QVERIFY(circle);

    // Worked out here from the figures alone.
    const double magnification = instrument.focalMm * instrument.barlow / instrument.eyepieceMm;
    const double trueFieldArcmin = instrument.apparentDeg / magnification * 60;
    const double expected = trueFieldArcmin / figures_.topocentricDiameterArcmin;
    const double share = circle->radius / Moon().View().radiusPixels;
    QVERIFY2(std::fabs(share - expected) <= kShareTolerance * expected,
             qPrintable(QStringLiteral("%1 against %2").arg(share).arg(expected)));

    // As drawn: the ring crosses the row through its centre a diameter apart.
    const QImage shown = Moon().grab().toImage();
    if (const auto crossings = RingCrossings(shown, circle->centre, circle->radius)) {
      const double drawn = (crossings->second - crossings->first) / 2;
      QVERIFY2(std::fabs(drawn - circle->radius) <= kDrawnTolerancePixels,
               qPrintable(QStringLiteral("drawn %1, circle %2").arg(drawn).arg(circle->radius)));
    } else {
      // Only a ring wider than the picture goes unseen.
      QVERIFY2(2 * circle->radius > Moon().width(), qPrintable(QString::number(circle->radius)));
    }
  }

  // The readout gives the magnification and the field in arc minutes and km.
  void readoutGivesMagnificationAndField() {
    window_->Instruments()->SetChoice(ChoiceOf({TelescopeKind::Newtonian, 1200, 10, 52, 1, false}));
    const QString text = Readout();
    QVERIFY2(text.contains(QStringLiteral("120\u00D7")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("26.0\u2032")), qPrintable(text));
    const double km = SpanOnTheMoonKm(52.0 / 120, figures_.topocentricDistanceKm);
    QVERIFY2(text.contains(QStringLiteral("%1 km").arg(std::lround(km))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Finder 6.0\u00B0")), qPrintable(text));
    QVERIFY(Moon().FinderCircle());
    QCOMPARE(Moon().FinderCircle()->radius / Moon().View().radiusPixels,
             6 * 60 / figures_.topocentricDiameterArcmin);
  }

  // A finder's field that fits the picture is a circle on it; a wider one gets a view of its
  // own, where the Moon stands to the finder's field as on the sky.
  void finderFieldOnThePictureOrInAViewOfItsOwn_data() {
    QTest::addColumn<double>("finderDeg");
    QTest::addColumn<bool>("ownView");
    QTest::newRow("reflex sight's half-degree ring") << 0.5 << false;
    QTest::newRow("8x50 finder, 6 degrees") << 6.0 << true;
    QTest::newRow("no finder") << 0.0 << false;
  }
  void finderFieldOnThePictureOrInAViewOfItsOwn() {
    QFETCH(double, finderDeg);
    QFETCH(bool, ownView);
    InstrumentChoice choice = ChoiceOf({TelescopeKind::Newtonian, 1200, 10, 52, 1, false});
    choice.telescope.finderFieldDeg = finderDeg;
    window_->Instruments()->SetChoice(choice);
    QCOMPARE(bool(Moon().FinderCircle()), finderDeg > 0);
    QCOMPARE(bool(Moon().FinderView()), ownView);
    if (!ownView) return;
    // Its orange ring in the corner, and the Moon's lit disc inside it at the finder's scale.
    const auto view = *Moon().FinderView();
    const QImage shown = Moon().grab().toImage();
    int ring = 0;
    for (int y = int(view.centre.y() - view.radius - 2); y < view.centre.y() + view.radius + 2; ++y)
      for (int x = int(view.centre.x() - view.radius - 2); x < view.centre.x() + view.radius + 2;
           ++x) {
        const QRgb p = shown.pixel(x, y);
        const double d = std::hypot(x + 0.5 - view.centre.x(), y + 0.5 - view.centre.y());
        if (std::fabs(d - view.radius) < 1.5 && qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 180)
          ++ring;
      }
    // Dashed: about half of the circumference.
    QVERIFY2(ring > 0.3 * 2 * 3.14159 * view.radius, qPrintable(QString::number(ring)));
    const double moonRadius = view.radius * figures_.topocentricDiameterArcmin / (finderDeg * 60);
    int lit = 0;
    for (int y = int(view.centre.y() - view.radius); y < view.centre.y() + view.radius; ++y)
      for (int x = int(view.centre.x() - view.radius); x < view.centre.x() + view.radius; ++x)
        if (qGray(shown.pixel(x, y)) > 100 && qBlue(shown.pixel(x, y)) > 100 &&
            std::hypot(x + 0.5 - view.centre.x(), y + 0.5 - view.centre.y()) < view.radius - 3)
          ++lit;
    // The lit part of a three-quarters Moon, give or take the cross hairs and the edge.
    const double disc = 3.14159 * moonRadius * moonRadius;
    QVERIFY2(lit > 0.4 * disc && lit < 1.2 * disc,
             qPrintable(QStringLiteral("%1 of %2").arg(lit).arg(disc)));
  }

  // Figures not known: no circle, and the readout says what is missing.
  void unknownFiguresDrawNoCircle_data() {
    QTest::addColumn<double>("eyepieceMm");
    QTest::addColumn<double>("apparentDeg");
    QTest::addColumn<QString>("said");
    QTest::newRow("no eyepiece focal length")
        << 0.0 << 52.0 << "needs the telescope's and the eyepiece's focal lengths";
    QTest::newRow("no apparent field") << 10.0 << 0.0 << "needs the eyepiece's apparent field";
  }
  void unknownFiguresDrawNoCircle() {
    QFETCH(double, eyepieceMm);
    QFETCH(double, apparentDeg);
    QFETCH(QString, said);
    window_->Instruments()->SetChoice(
        ChoiceOf({TelescopeKind::Newtonian, 1200, eyepieceMm, apparentDeg, 1, false}));
    QVERIFY(!Moon().FieldCircle());
    QVERIFY2(Readout().contains(said), qPrintable(Readout()));
  }

  // The instrument decides which way up the Moon shows.
  void orientationFollowsTheInstrument_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<int>("orientation");
    QTest::newRow("Newtonian") << int(TelescopeKind::Newtonian) << false
                               << int(DiscOrientation::SouthUp);
    QTest::newRow("refractor straight")
        << int(TelescopeKind::Refractor) << false << int(DiscOrientation::SouthUp);
    QTest::newRow("refractor with a diagonal")
        << int(TelescopeKind::Refractor) << true << int(DiscOrientation::Mirrored);
    QTest::newRow("binoculars") << int(TelescopeKind::Binoculars) << false
                                << int(DiscOrientation::NorthUp);
  }
  void orientationFollowsTheInstrument() {
    QFETCH(int, kind);
    QFETCH(bool, diagonal);
    QFETCH(int, orientation);
    InstrumentChoice choice = ChoiceOf({TelescopeKind(kind), 900, 10, 52, 1, diagonal});
    choice.telescope.binocularMagnification = 10;
    choice.telescope.binocularFieldDeg = 6.5;
    window_->Instruments()->SetChoice(choice);
    QCOMPARE(int(Moon().View().orientation), orientation);
    // "As in the sky" turns the picture by the parallactic angle.
    window_->findChild<QCheckBox*>(QStringLiteral("TelescopeSkyTurn"))->setChecked(true);
    QCOMPARE(Moon().View().skyTurnDeg,
             ParallacticAngleDeg(figures_.altitudeDeg, figures_.azimuthDeg, kParis.latitudeDeg));
    QCOMPARE(int(Moon().View().orientation), orientation);
  }

  // Dragging the circle aims it; dragging elsewhere pans and the circle keeps to its ground;
  // another instrument turns the picture and the circle with it.
  void dragAimsAndTheFieldKeepsToItsGround() {
    window_->Instruments()->SetChoice(ChoiceOf({TelescopeKind::Newtonian, 1200, 10, 52, 2, false}));
    const auto before = Moon().FieldCircle();
    QVERIFY(before);
    const double viewX = Moon().View().centreX;
    Drag(&Moon(), before->centre + QPointF(5, 5), before->centre + QPointF(65, -35));
    const auto aimed = Moon().FieldCircle();
    QVERIFY(std::hypot(aimed->centre.x() - before->centre.x() - 60,
                       aimed->centre.y() - before->centre.y() + 40) < kAimTolerancePixels);
    QCOMPARE(Moon().View().centreX, viewX);  // the picture stayed put
    const auto ground = Moon().View().FromScreen(aimed->centre.x(), aimed->centre.y());
    QVERIFY(ground);

    // A drag far from the circle pans the picture (zoomed in, so it can move).
    Moon().ZoomAt(1.3, aimed->centre);
    Moon().Refine();
    const QPointF away(Moon().width() - 20, Moon().height() - 20);
    Drag(&Moon(), away, away + QPointF(-40, -30));
    Moon().Refine();
    const auto panned = Moon().FieldCircle();
    const auto still = Moon().View().FromScreen(panned->centre.x(), panned->centre.y());
    QVERIFY(still);
    QVERIFY(std::fabs(still->latitudeDeg - ground->latitudeDeg) < 1e-6);
    QVERIFY(std::fabs(still->longitudeDeg - ground->longitudeDeg) < 1e-6);

    // A refractor with a diagonal shows the Moon mirrored: the field stays on the same ground.
    window_->Instruments()->SetChoice(ChoiceOf({TelescopeKind::Refractor, 1200, 10, 52, 2, true}));
    Moon().Refine();
    const auto mirrored = Moon().FieldCircle();
    const auto same = Moon().View().FromScreen(mirrored->centre.x(), mirrored->centre.y());
    QVERIFY(same);
    QVERIFY(std::fabs(same->latitudeDeg - ground->latitudeDeg) < 1e-6);
    QVERIFY(std::fabs(same->longitudeDeg - ground->longitudeDeg) < 1e-6);
  }

  // The arrow keys nudge the field by a tenth of its width.
  void arrowKeysNudgeTheAim() {
    const auto before = Moon().FieldCircle();
    QVERIFY(before);
    QTest::keyClick(&Moon(), Qt::Key_Right);
    QTest::keyClick(&Moon(), Qt::Key_Up);
    const auto after = Moon().FieldCircle();
    const double step = 2 * before->radius / 10;
    QVERIFY(std::fabs(after->centre.x() - before->centre.x() - step) < kAimTolerancePixels);
    QVERIFY(std::fabs(after->centre.y() - before->centre.y() + step) < kAimTolerancePixels);
  }

  // A larger window shows a larger disc, the circle still to scale.
  void resizingKeepsTheCircleToScale() {
    const double shareBefore = Moon().FieldCircle()->radius / Moon().View().radiusPixels;
    const double radiusBefore = Moon().View().radiusPixels;
    window_->resize(1500, 1000);
    QTRY_VERIFY(Moon().height() > 800);
    Moon().Refine();
    QVERIFY(Moon().View().radiusPixels > radiusBefore);
    QCOMPARE(Moon().Picture().size(), Moon().size());
    QVERIFY(std::fabs(Moon().FieldCircle()->radius / Moon().View().radiusPixels - shareBefore) <
            kShareTolerance);
  }

  // Profiles fill the figures; typing over them leaves the profile; retired ones are not offered.
  void profilesFillTheFigures() {
    InstrumentLists lists;
    Telescope dob;
    dob.name = "Dob 250";
    dob.kind = TelescopeKind::Newtonian;
    dob.apertureMm = 250;
    dob.focalLengthMm = 1250;
    Telescope old = dob;
    old.name = "Old refractor";
    old.retired = true;
    lists.telescopes = {old, dob};
    Eyepiece wide;
    wide.name = "13 mm 100 deg";
    wide.focalLengthMm = 13;
    wide.apparentFieldDeg = 100;
    lists.eyepieces = {wide};
    InstrumentPanel& panel = *window_->Instruments();
    panel.SetLists(lists);
    auto* telescopes = panel.findChild<QComboBox*>(QStringLiteral("TelescopeProfile"));
    auto* eyepieces = panel.findChild<QComboBox*>(QStringLiteral("EyepieceProfile"));
    QCOMPARE(telescopes->count(), 2);  // "As typed below" and the one in use
    QCOMPARE(telescopes->itemText(1), QStringLiteral("Dob 250"));
    telescopes->setCurrentIndex(1);
    eyepieces->setCurrentIndex(1);
    QCOMPARE(panel.Choice().telescope.focalLengthMm, 1250.0);
    QCOMPARE(panel.Choice().eyepiece.apparentFieldDeg, 100.0);
    QVERIFY2(Readout().contains(QStringLiteral("96\u00D7")), qPrintable(Readout()));
    // The eyepiece's figure typed over: that list goes back to the typed figures, the other stays.
    panel.findChild<QDoubleSpinBox*>(QStringLiteral("EyepieceFocalLength"))->setValue(20);
    QCOMPARE(eyepieces->currentIndex(), 0);
    QCOMPARE(telescopes->currentIndex(), 1);
    QCOMPARE(panel.Choice().eyepiece.focalLengthMm, 20.0);
    QCOMPARE(panel.Choice().eyepiece.apparentFieldDeg, 100.0);
  }

  // Esc leaves full screen first, then closes.
  void escapeLeavesFullScreenThenCloses() {
    window_->findChild<QPushButton*>(QStringLiteral("TelescopeFullScreen"))->click();
    QVERIFY(window_->isFullScreen());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isFullScreen());
    QVERIFY(window_->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
  }
};

QTEST_MAIN(TestTelescopeView)
#include "test_telescope_view.moc"
