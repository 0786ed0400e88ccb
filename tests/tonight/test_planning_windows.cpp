/*
 * Drives the tonight windows through their widgets, which are found by object name: the feature
 * plan window, the ephemeris table window, and the tonight window with its light-and-libration and
 * planning parts. Before each test, init builds a fresh TonightInstant whose clock is fixed at
 * kEvening in London and sends Messages output into messages_; cleanup undoes both. Plan rows are
 * compared against PlanFeature, and the CSV, calendar and PDF exports are checked, along with how
 * their failures are reported. One failure is forced with a file-size limit. The tests also cover
 * the clamping of steps at the first and last allowed wall-clock times and the reading of a clock
 * time skipped by daylight saving.
 */
#include <signal.h>
#include <sys/resource.h>
#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "features/feature_catalog.h"
#include "time/qt_time.h"
#include "tonight/ephemeris_window.h"
#include "tonight/feature_plan_window.h"
#include "tonight/light_and_libration.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_planning.h"
#include "tonight/tonight_window.h"
#include "widgets/messages.h"

namespace {

// 2027-01-17 19:00 UTC, a day before first quarter, from London.
const QDateTime kEvening(QDate(2027, 1, 17), QTime(19, 0), QTimeZone::utc());
// Latitude and longitude in degrees, used both for the window's place and for the expected
// windows.
const ObserverSite kLondon{51.48, -0.13};

NamedFeature Feature(const char* name, double lat, double lon, double diameter) {
  NamedFeature f;
  f.name = name;
  f.kind = "Crater";
  f.latDeg = lat;
  f.lonDeg = lon;
  f.diameterKm = diameter;
  return f;
}

// A function-local static, so the vector lasts for the whole run and any reference a window keeps
// stays valid. The tests rely on the order: index 0 is Copernicus and 3 is Rupes Recta, and
// entries added after these four start at index Features().size().
const std::vector<NamedFeature>& Features() {
  static const std::vector<NamedFeature> features = {
      Feature("Copernicus", 9.62, -20.08, 93), Feature("Plato", 51.62, -9.38, 101),
      Feature("Klaproth", -69.9, -26.3, 121), Feature("Rupes Recta", -21.8, -7.8, 110)};
  return features;
}

// A stored place named London, in the Europe/London zone, which is UTC in January.
Session::Place London() {
  Session::Place place;
  place.site = kLondon;
  place.stored = true;
  place.name = "London";
  place.zone = QTimeZone("Europe/London");
  return place;
}

}  // namespace

class TestPlanningWindows : public QObject {
  Q_OBJECT

 private:
  // Rebuilt in init, so the shown time and the follow-now state never carry over from one test to
  // the next.
  std::unique_ptr<TonightInstant> instant_;
  QStringList messages_;

 private slots:
  void init() {
    instant_ = std::make_unique<TonightInstant>([] { return InstantFromQDateTime(kEvening); },
                                                [] { return London(); });
    messages_.clear();
    Messages::SetSinkForTesting([this](const QString& text) { messages_ << text; });
  }
  // The message sink is cleared before the instant is destroyed, so no later message reaches
  // messages_.
  void cleanup() {
    Messages::SetSinkForTesting({});
    instant_.reset();
  }

  // One row per window. Column 2 of the last row must end with the window's start in UTC as HH:mm.
  // The +0.5 rounds to the nearest second before truncation, so 1000.6 s becomes 1001.
  void PlanRowsAreTheWindowsAndMoveTonight() {
    FeaturePlanWindow window(*instant_, Features());
    window.ShowFeature(0);
    const std::vector<PlanWindow> expected = PlanFeature(
        {"Copernicus", 9.62, -20.08, 93, -1}, kLondon, InstantFromQDateTime(kEvening), 60);
    QVERIFY(!expected.empty());
    QCOMPARE(window.List()->topLevelItemCount(), int(expected.size()));
    // Local column in the place's zone (winter: UTC), UTC column beside it.
    const QTreeWidgetItem* last = window.List()->topLevelItem(int(expected.size()) - 1);
    const QString utc = QLocale::c().toString(
        QDateTime::fromSecsSinceEpoch(qint64(expected.back().start.UnixSeconds() + 0.5),
                                      QTimeZone::utc()),
        QStringLiteral("HH:mm"));
    QVERIFY2(last->text(2).endsWith(utc), qPrintable(last->text(2)));
    // The signal takes a non-const item pointer. Activating the row must move the shown instant to
    // that window's start and stop following the clock.
    emit window.List()->itemActivated(const_cast<QTreeWidgetItem*>(last), 0);
    QCOMPARE(instant_->Shown().UnixSeconds(), expected.back().start.UnixSeconds());
    QVERIFY(!instant_->FollowsNow());
  }

  void UnknownNameOffersTheClosest() {
    FeaturePlanWindow window(*instant_, Features());
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("FeaturePlanName"));
    // An unknown name clears both the list and the current feature, and the summary offers the
    // closest name instead.
    name->setText(QStringLiteral("Platoo"));
    window.findChild<QPushButton*>(QStringLiteral("FeaturePlanGo"))->click();
    QCOMPARE(window.List()->topLevelItemCount(), 0);
    QVERIFY(!window.Feature());
    const QString summary = window.findChild<QLabel*>(QStringLiteral("FeaturePlanSummary"))->text();
    QVERIFY2(summary.contains(QStringLiteral("Closest: Plato")), qPrintable(summary));
    // Typed in any case, it is found.
    name->setText(QStringLiteral("rupes recta"));
    window.findChild<QPushButton*>(QStringLiteral("FeaturePlanGo"))->click();
    QVERIFY(window.Feature());
    QCOMPARE(window.Feature()->name, std::string("Rupes Recta"));
  }

  // The box takes what a name can hold, and a refused name is quoted short, controls escaped.
  void NameBoxHoldsANameAndQuotesItShort() {
    FeaturePlanWindow window(*instant_, Features());
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("FeaturePlanName"));
    // The box cuts the 100000 characters down to kLongestFeatureNameChars. After Go, the summary
    // must quote the name shortened with "..." and stay under 160 characters.
    name->setText(QString(100000, QLatin1Char('p')));
    QCOMPARE(name->text().size(), qsizetype(kLongestFeatureNameChars));
    window.findChild<QPushButton*>(QStringLiteral("FeaturePlanGo"))->click();
    QVERIFY(!window.Feature());
    const QString summary = window.findChild<QLabel*>(QStringLiteral("FeaturePlanSummary"))->text();
    QVERIFY2(summary.size() < 160 && summary.contains(QStringLiteral("ppp...")),
             qPrintable(summary));
    // The ESC control character must not reach the summary label.
    name->setText(QStringLiteral("Plato\x1b[2J"));
    window.findChild<QPushButton*>(QStringLiteral("FeaturePlanGo"))->click();
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("FeaturePlanSummary"))
                 ->text()
                 .contains(QChar(0x1b)));
  }

  // The table cannot run past 9999-12-30 (each row's sunrise is the next morning's): it stops
  // there and says so, with no row of empty times.
  void TableStopsAtTheLastDate() {
    EphemerisWindow window(*instant_);
    auto* from = window.findChild<QDateEdit*>(QStringLiteral("EphemerisFrom"));
    QVERIFY(from);
    QCOMPARE(from->maximumDate(), QDate(9999, 12, 30));
    // The rows start on the 28th and stop at the maximum date, so they are the 28th, 29th and
    // 30th: three rows, every cell filled.
    from->setDate(QDate(9999, 12, 28));
    window.Recompute();
    QCOMPARE(window.Table()->rowCount(), 3);
    for (int row = 0; row < window.Table()->rowCount(); ++row) {
      for (int column = 0; column < window.Table()->columnCount(); ++column)
        QVERIFY(!window.Table()->item(row, column)->text().isEmpty());
    }
    bool said = false;
    for (const QLabel* label : window.findChildren<QLabel*>())
      said = said || label->text().contains(QStringLiteral("stops at 9999-12-30"));
    QVERIFY(said);
  }

  // A save that fails says why in the system's words, in one message; the old file is whole.
  void FailedExportSaysWhy() {
    EphemerisWindow window(*instant_);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QFile old(path);
    // The existing file holds four bytes, which must still be there after the failed export.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
    old.close();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so a write past the size limit fails with EFBIG ("File too large")
    // instead of killing the test process.
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;  // less than the table
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool exported = window.ExportCsv(path);
    // The limit and the signal handler are restored straight after the export, before any check
    // that could end the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousSignal);
    QVERIFY(!exported);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(QStringLiteral("File too large")) &&
                 messages_[0].contains(QDir::toNativeSeparators(path)),
             qPrintable(messages_[0]));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\n"));
    // Only the original file is left in the folder, so a failed export leaves no partial or
    // temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"table.csv"});
  }

  // The first and last minute of the box hold the window too: a step past the end stops there,
  // heading and box alike.
  void StepsStopAtTheBoxsEnds() {
    TonightWindow window(*instant_, TonightContext{});
    window.show();
    auto* box = window.findChild<QDateTimeEdit*>(QStringLiteral("TonightDateTime"));
    QVERIFY(box);
    auto* heading = window.findChild<QLabel*>(QStringLiteral("TonightWhen"));
    auto* hourOn = window.findChild<QPushButton*>(QStringLiteral("TonightHourOn"));
    auto* hourBack = window.findChild<QPushButton*>(QStringLiteral("TonightHourBack"));
    // From 23:30 on the last day, an hour on would pass the end, so the time clamps to 23:59,
    // LastWallClock, in both the box and the heading.
    instant_->ShowWallClock(QDate(2200, 12, 31), QTime(23, 30));
    hourOn->click();
    QCOMPARE(instant_->Local().date(), QDate(2200, 12, 31));
    QCOMPARE(instant_->Local().time(), QTime(23, 59));
    QCOMPARE(box->dateTime(), TonightInstant::LastWallClock());
    QVERIFY2(heading->text().contains(QStringLiteral("31 Dec 2200  23:59")),
             qPrintable(heading->text()));
    // The main window's date, far outside, stops there too.
    instant_->TakeDate(CalendarDate{2300, 1, 1});
    QCOMPARE(box->dateTime(), TonightInstant::LastWallClock());
    // From 00:30 on the first day, an hour back clamps to 00:00, FirstWallClock.
    instant_->ShowWallClock(QDate(1800, 1, 1), QTime(0, 30));
    hourBack->click();
    QCOMPARE(box->dateTime(), TonightInstant::FirstWallClock());
    QVERIFY2(heading->text().contains(QStringLiteral("1 Jan 1800  00:00")),
             qPrintable(heading->text()));
  }

  // A time the clock skips (London, 28 March 2027, 01:00 to 02:00) is taken an hour later, as
  // the command line takes it, and the box shows where it went.
  void SkippedTimeMovesOnAndShows() {
    TonightWindow window(*instant_, TonightContext{});
    window.show();
    auto* box = window.findChild<QDateTimeEdit*>(QStringLiteral("TonightDateTime"));
    // The box's fields are read as London wall-clock time. 01:30 on that day does not exist, so it
    // is taken as 02:30 BST, which is 01:30Z; the box is then rewritten to show 02:30.
    box->setDateTime(QDateTime(QDate(2027, 3, 28), QTime(1, 30), QTimeZone::utc()));
    QCOMPARE(QString::fromStdString(instant_->Shown().IsoText()),
             QStringLiteral("2027-03-28T01:30:00Z"));
    QCOMPARE(box->dateTime(), QDateTime(QDate(2027, 3, 28), QTime(2, 30), QTimeZone::utc()));
    // Typed again while already shown: the box still says where it went.
    box->setDateTime(QDateTime(QDate(2027, 3, 28), QTime(1, 30), QTimeZone::utc()));
    QCOMPARE(box->dateTime().time(), QTime(2, 30));
    // While the user types, the box keeps what is typed (the next digits go where they were
    // meant to); Enter shows where it went.
    instant_->ShowWallClock(QDate(2027, 3, 27), QTime(23, 0));
    // The box only takes keyboard focus in an active window, and with focus it keeps the typed
    // 01:45 until Return. The shown instant has already moved to 01:45Z.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QVERIFY(box->hasFocus());
    box->setDateTime(QDateTime(QDate(2027, 3, 28), QTime(1, 45), QTimeZone::utc()));
    QCOMPARE(QString::fromStdString(instant_->Shown().IsoText()),
             QStringLiteral("2027-03-28T01:45:00Z"));
    QCOMPARE(box->dateTime().time(), QTime(1, 45));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->dateTime().time(), QTime(2, 45));
  }

  // The save dialog opens in the user's Documents folder, not the program's working folder;
  // after a save, in the folder saved to.
  void ExportDialogStartsInTheUsersFolder() {
    // The Documents folder is created so that the first dialog can open there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    QTemporaryDir chosen;
    EphemerisWindow window(*instant_);
    auto* exportButton = window.findChild<QPushButton*>(QStringLiteral("EphemerisExport"));
    QStringList opened;
    // The zero-time timer is queued before the click. The modal dialog's event loop runs it while
    // the dialog is open; it records the dialog's folder, then accepts the given file or rejects
    // the dialog when the name is empty.
    const auto answer = [&](const QString& file) {
      QTimer::singleShot(0, [&opened, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        opened << dialog->directory().absolutePath();
        if (file.isEmpty()) {
          dialog->reject();
        } else {
          dialog->selectFile(file);
          QMetaObject::invokeMethod(dialog, "accept");
        }
      });
    };
    answer(chosen.filePath(QStringLiteral("table.csv")));
    exportButton->click();
    QVERIFY(QFileInfo::exists(chosen.filePath(QStringLiteral("table.csv"))));
    answer(QString());
    exportButton->click();
    // The first dialog opens in Documents and the second in the folder last saved to. Cancelling
    // writes no message.
    QCOMPARE(opened,
             (QStringList{QDir(documents).absolutePath(), QDir(chosen.path()).absolutePath()}));
    QVERIFY(messages_.isEmpty());
  }

  // Rows show minutes at best, rank and libration; the calendar holds every row; a folder in the
  // file's place or a missing folder is named and nothing is written.
  void PlanExportsToCalendar() {
    FeaturePlanWindow window(*instant_, Features());
    auto* exportButton = window.findChild<QPushButton*>(QStringLiteral("FeaturePlanExport"));
    // Export stays disabled until a feature is shown. ShowFeature(3) shows Rupes Recta.
    QVERIFY(exportButton && !exportButton->isEnabled());
    window.ShowFeature(3);
    QVERIFY(exportButton->isEnabled());
    const int rows = window.List()->topLevelItemCount();
    QVERIFY(rows > 0);
    QStringList headers;
    for (int c = 0; c < window.List()->columnCount(); ++c)
      headers << window.List()->headerItem()->text(c);
    // Columns are found by header text, so a change in column order does not break the test. The
    // rank cell shows w.rank, and the best cell ends with the star U+2605 exactly when w.AtBest()
    // is true.
    const int rank = int(headers.indexOf(QStringLiteral("Rank")));
    const int best = int(headers.indexOf(QStringLiteral("At its best")));
    QVERIFY(rank > 0 && best > 0 && headers.contains(QStringLiteral("Libration")));
    for (int i = 0; i < rows; ++i) {
      const PlanWindow& w = window.Windows()[std::size_t(i)];
      QCOMPARE(window.List()->topLevelItem(i)->text(rank), QString::number(w.rank));
      QCOMPARE(window.List()->topLevelItem(i)->text(best).endsWith(QChar(0x2605)), w.AtBest());
    }
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("wall.ics"));
    QString problem;
    QVERIFY2(window.ExportCalendar(good, &problem), qPrintable(problem));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // One VEVENT per list row, with CRLF line endings, as iCalendar text uses.
    QCOMPARE(int(text.count("BEGIN:VEVENT\r\n")), rows);
    QVERIFY(text.contains("SUMMARY:Rupes Recta: Sun "));

    // A folder standing where the file should be is refused as not a regular file and named in the
    // problem text.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ics")));
    QVERIFY(!window.ExportCalendar(dir.filePath(QStringLiteral("folder.ics")), &problem));
    QVERIFY2(problem.contains(QStringLiteral("folder.ics")) &&
                 problem.contains(QStringLiteral("not a regular file")),
             qPrintable(problem));
    // A missing parent folder is named in native form, and no file is created.
    const QString missing = dir.filePath(QStringLiteral("missing/wall.ics"));
    QVERIFY(!window.ExportCalendar(missing, &problem));
    QVERIFY(problem.contains(QDir::toNativeSeparators(missing)));
    QVERIFY(!QFile::exists(missing));
  }

  // A feature beyond the limb: the summary blames the limb, not the sky.
  void PlanWithoutWindowSaysWhy() {
    // At 96 degrees longitude the feature lies past the 90-degree edge of the near side.
    static const std::vector<NamedFeature> beyond = {Feature("Beyond", 0, 96, 30)};
    FeaturePlanWindow window(*instant_, beyond);
    window.ShowFeature(0);
    QCOMPARE(window.List()->topLevelItemCount(), 0);
    const QString summary = window.findChild<QLabel*>(QStringLiteral("FeaturePlanSummary"))->text();
    QVERIFY2(summary.contains(QStringLiteral("No window: it never comes within 80 deg")) &&
                 !summary.contains(QStringLiteral("dark sky")),
             qPrintable(summary));
  }

  // The table shows exactly Rows(), and the CSV holds one header line plus one line per row. The
  // first data row is on kEvening's date at 21:00 local time, which in January London is also
  // 21:00 UTC.
  void TableExportsCsvWholeOrNotAtAll() {
    EphemerisWindow window(*instant_);
    QCOMPARE(window.Table()->rowCount(), int(window.Rows().size()));
    QVERIFY(window.Rows().size() >= 2);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("table.csv"));
    QVERIFY(window.ExportCsv(good));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), int(window.Rows().size()) + 1);
    QVERIFY(lines[1].startsWith("2027-01-17 21:00,"));
    QVERIFY(messages_.isEmpty());

    // A folder that is not there: said once, naming the file, nothing written.
    const QString bad = dir.filePath(QStringLiteral("missing/table.csv"));
    QVERIFY(!window.ExportCsv(bad));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(QDir::toNativeSeparators(bad)),
             qPrintable(messages_.first()));
    QVERIFY(!QFile::exists(bad));
  }

  // The third tab: the night's light effects with when London sees them, and the limb features
  // libration favours this month, each opening its plan.
  void LightEffectsAndLibrationList() {
    // The four maria are appended after Features(), so their indices start at Features().size().
    // Every favoured entry must be one of them.
    static const std::vector<NamedFeature> sites = [] {
      std::vector<NamedFeature> list = Features();
      for (auto [name, lat, lon, size] : {std::tuple{"Mare Orientale", -19.9, -94.7, 294.0},
                                          {"Mare Marginis", 12.7, 86.5, 358.0},
                                          {"Mare Smythii", -1.7, 87.0, 374.0},
                                          {"Mare Humboldtianum", 56.9, 81.5, 231.0}}) {
        NamedFeature mare = Feature(name, lat, lon, size);
        mare.kind = "Mare";
        mare.observerKind = FeatureKind::Mare;
        list.push_back(mare);
      }
      return list;
    }();
    TonightContext context;
    // The context gets the catalog through a callable that returns a reference to the static list.
    context.features = []() -> const std::vector<NamedFeature>& { return sites; };
    TonightWindow window(*instant_, context);
    window.Refresh();
    LightAndLibration* light = window.Light();
    QVERIFY(light);
    // 17 January 2027 from London: the Golden Handle begins at 20:20 UTC in a dark sky.
    const auto handle =
        std::find_if(light->Events().begin(), light->Events().end(), [](const LightEvent& e) {
          return LightEffects()[e.effect].name == std::string("Golden Handle");
        });
    QVERIFY(handle != light->Events().end());
    QVERIFY(handle->visible);
    auto* events = light->findChild<QLabel*>(QStringLiteral("TonightLightEvents"));
    QVERIFY(events->text().contains(QStringLiteral("Golden Handle")));
    QVERIFY(events->text().contains(QStringLiteral("seen Sun 20:20")));
    // Early September 2027: Mare Orientale turned toward us in the morning light of mid-month.
    instant_->ShowInstant(*Instant::FromIsoText("2027-09-05T19:00:00Z"));
    window.Refresh();
    QVERIFY(!light->Favoured().empty());
    for (const FavouredLimbFeature& f : light->Favoured()) QVERIFY(f.site >= Features().size());
    auto* list = light->findChild<QLabel*>(QStringLiteral("TonightLibrationList"));
    const std::size_t first = light->Favoured().front().site;
    QVERIFY(list->text().contains(QStringLiteral("<a href=\"%1\">").arg(first)));
    // Each favoured entry links by its catalog index. Activating the link must open a
    // FeaturePlanWindow child that shows that site.
    emit list->linkActivated(QString::number(first));
    const auto* plan = window.findChild<FeaturePlanWindow*>();
    QVERIFY(plan && plan->Feature());
    QCOMPARE(plan->Feature()->name, sites[first].name);
  }

  void SheetCarriesTheNightAndThePlan() {
    TonightContext context;
    context.features = []() -> const std::vector<NamedFeature>& { return Features(); };
    TonightWindow window(*instant_, context);
    window.Refresh();
    TonightPlanning* planning = window.Planning();
    QVERIFY(planning);
    // Before any plan is opened, the sheet has no plan title. Its title carries the zone name, and
    // the night section is filled.
    ObservingSheet sheet = planning->Sheet();
    QVERIFY(sheet.planTitle.isEmpty());
    QVERIFY(sheet.title.contains(QStringLiteral("Europe/London")));
    QVERIFY(!sheet.night.isEmpty());
    // Opening plan 0 (Copernicus) adds the plan's title and rows to the next sheet.
    planning->OpenPlan(std::size_t{0});
    sheet = planning->Sheet();
    QCOMPARE(sheet.planTitle, QStringLiteral("When to see Copernicus"));
    QVERIFY(!sheet.plan.isEmpty());

    // Printed to a PDF, as the print dialog's file choice does.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
      QPdfWriter writer(pdf);
      QPainter painter(&writer);
      PaintObservingSheet(painter, QRectF(0, 0, writer.width(), writer.height()), sheet);
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 2000);
  }
};

QTEST_MAIN(TestPlanningWindows)
#include "test_planning_windows.moc"
