#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "session/session.h"
#include "state/global.h"

// Each event writes GLOBAL, then tells exactly the listeners it concerns; the parsed views (the
// stored place, the selection) follow GLOBAL however it was written.
class SessionTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetGlobal(); }

  void eachEventTellsItsListeners_data() {
    QTest::addColumn<std::function<void()>>("event");
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("options");
    using Fn = std::function<void()>;
    QTest::newRow("date shown") << Fn([] { Session::DateShown(3, 4, 2025); }) << 1 << 0 << 0 << 0;
    QTest::newRow("today shown") << Fn([] { Session::TodayShown(3, 4, 2025); }) << 1 << 0 << 0 << 0;
    QTest::newRow("step counters")
        << Fn([] { Session::StepCountersChanged({}); }) << 1 << 0 << 0 << 0;
    QTest::newRow("ephemeris") << Fn([] { Session::EphemerisComputed(2025, 7.0); }) << 1 << 0 << 0
                               << 0;
    QTest::newRow("hover") << Fn([] { Session::FeatureHovered("Plato"); }) << 0 << 1 << 0 << 0;
    QTest::newRow("selected") << Fn([] { Session::FeatureSelected("Plato", "\\maps\\p.bmp"); }) << 0
                              << 1 << 0 << 0;
    QTest::newRow("regional map") << Fn([] { Session::RegionalMapShown(4); }) << 0 << 1 << 0 << 0;
    QTest::newRow("located") << Fn([] { Session::LocatedShown("Walther"); }) << 0 << 1 << 0 << 0;
    // Clear also takes the ephemeris off the panel.
    QTest::newRow("clear") << Fn([] { Session::MapCleared(); }) << 1 << 1 << 0 << 0;
    QTest::newRow("place") << Fn([] {
      Session::PlaceConfirmed({"51.5", "-0.1", "0", "", ""});
    }) << 0 << 0 << 1 << 0;
    QTest::newRow("place restored") << Fn([] {
      ObserverLocation place;
      place.ObsLatitude = "51.5";
      Session::PlaceRestored(place);
    }) << 0 << 0 << 1 << 0;
    // Rise/Set's working longitude is no new place.
    QTest::newRow("rise/set") << Fn([] { Session::RiseSetComputed("-.0003", 2025); }) << 0 << 0 << 0
                              << 0;
    QTest::newRow("place cleared") << Fn([] { Session::PlaceCleared(); }) << 0 << 0 << 1 << 0;
    QTest::newRow("options") << Fn([] { Session::OptionsChosen(true, "\\phase"); }) << 0 << 0 << 0
                             << 1;
    QTest::newRow("remote only") << Fn([] { Session::RemoteOnlyChosen(true); }) << 0 << 0 << 0 << 1;
    // What only the next call reads tells nobody.
    QTest::newRow("caption") << Fn([] { Session::CaptionRead("k"); }) << 0 << 0 << 0 << 0;
    QTest::newRow("overlay drawn") << Fn([] { Session::OverlayDrawn(); }) << 0 << 0 << 0 << 0;
  }

  void eachEventTellsItsListeners() {
    QFETCH(std::function<void()>, event);
    SessionEvents& events = Session::Events();
    QSignalSpy date(&events, &SessionEvents::DateChanged);
    QSignalSpy selection(&events, &SessionEvents::SelectionChanged);
    QSignalSpy place(&events, &SessionEvents::PlaceChanged);
    QSignalSpy options(&events, &SessionEvents::OptionsChanged);
    event();
    QTEST(int(date.count()), "date");
    QTEST(int(selection.count()), "selection");
    QTEST(int(place.count()), "place");
    QTEST(int(options.count()), "options");
  }

  void listenersSeeTheNewValues() {
    // A listener reading GLOBAL in its slot must find what the event wrote.
    std::string seen;
    const QMetaObject::Connection c =
        connect(&Session::Events(), &SessionEvents::SelectionChanged,
                [&seen] { seen = Session::CurrentSelection().featureName; });
    Session::LocatedShown("Walther");
    disconnect(c);
    QCOMPARE(QString::fromStdString(seen), QStringLiteral("Walther"));
  }

  void selectionIsOneVariant() {
    using Kind = Session::Selection::Kind;
    QCOMPARE(Session::CurrentSelection().kind, Kind::None);
    Session::FeatureHovered("Plato");
    QCOMPARE(Session::CurrentSelection().kind, Kind::Hovered);
    QCOMPARE(QString::fromStdString(Session::CurrentSelection().featureName), "Plato");

    Session::FeatureSelected("Plato", "\\maps\\plato.bmp");
    Session::CloseUpOpened();
    Session::Selection s = Session::CurrentSelection();
    QCOMPARE(s.kind, Kind::Selected);
    QCOMPARE(QString::fromStdString(s.featureName), "Plato");
    QCOMPARE(QString::fromStdString(s.closeUpPath), "\\maps\\plato.bmp");
    QCOMPARE(GLOBAL.MapLocked, 1);

    // Closing the close-up leaves the selection's picture in place but no feature to name.
    Session::CloseUpClosed();
    s = Session::CurrentSelection();
    QCOMPARE(s.kind, Kind::Selected);
    QVERIFY(s.featureName.empty());

    // A feature found by name wins while it is shown.
    Session::LocatedShown("Walther");
    QCOMPARE(Session::CurrentSelection().kind, Kind::Located);
    Session::LocatedEnded();
    QCOMPARE(Session::CurrentSelection().kind, Kind::Selected);

    Session::MapCleared();
    QCOMPARE(Session::CurrentSelection().kind, Kind::None);
    QCOMPARE(GLOBAL.OverlayReset, 1);

    Session::RegionalMapShown(7);
    s = Session::CurrentSelection();
    QCOMPARE(s.kind, Kind::RegionalMap);
    QCOMPARE(s.regionalMap, 7);
    QCOMPARE(GLOBAL.MapLocked, 1);
    Session::MapCleared();
    QCOMPARE(Session::CurrentSelection().regionalMap, 0);
  }

  void storedPlaceInNumbers() {
    QVERIFY(!Session::StoredPlace().stored);
    Session::PlaceConfirmed({"-33.87", "151.21", "-10", "Sydney", "Australia/Sydney"});
    const Session::Place& place = Session::StoredPlace();
    QVERIFY(place.stored);
    QCOMPARE(place.site.latitudeDeg, -33.87);
    QCOMPARE(place.site.longitudeDeg, 151.21);
    QCOMPARE(place.hoursToUniversal, -10.0);
    QCOMPARE(QString::fromStdString(place.name), "Sydney");
    QCOMPARE(QString::fromStdString(place.zoneId), "Australia/Sydney");
    QCOMPARE(place.zone.id(), QByteArray("Australia/Sydney"));

    // Rise/Set turns the working longitude into a fraction of a turn; the place stays.
    Session::RiseSetComputed("-.4200", 2025);
    QCOMPARE(Session::StoredPlace().site.longitudeDeg, 151.21);

    // Options clears the working texts: no place until the next OK.
    Session::PlaceCleared();
    QVERIFY(!Session::StoredPlace().stored);
  }

  void storedPlaceFollowsGlobalHoweverWritten() {
    // A restart or a test may set GLOBAL whole; the numbers are read again from the texts.
    GLOBAL.ObsLatitude = "10";
    GLOBAL.ObsLongitude = "20";
    GLOBAL.ObsTimeZone = "1";
    QCOMPARE(Session::StoredPlace().site.latitudeDeg, 10.0);
    GLOBAL.ObsLatitude = "-45.5";
    QCOMPARE(Session::StoredPlace().site.latitudeDeg, -45.5);
    QCOMPARE(Session::StoredPlace().site.longitudeDeg, 20.0);
    // Typed by hand: the fixed offset, an hour behind UT's clock being an hour ahead.
    QCOMPARE(Session::StoredPlace().zone.offsetFromUtc(QDateTime::currentDateTimeUtc()), -3600);
    // A zone the tz database does not know falls back on the offset.
    GLOBAL.ObsZoneId = "Nowhere/Atlantis";
    QCOMPARE(Session::StoredPlace().zone.offsetFromUtc(QDateTime::currentDateTimeUtc()), -3600);
    // A text that is no number leaves no place rather than a wrong one.
    GLOBAL.ObsTimeZone = "one";
    QVERIFY(!Session::StoredPlace().stored);
    QCOMPARE(Session::StoredPlace().site.latitudeDeg, 0.0);
  }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "test_session.moc"
