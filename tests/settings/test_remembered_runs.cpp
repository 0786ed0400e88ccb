// The whole program remembers across runs: one run confirms a place and changes the options,
// the next (a new process with the same home folder) finds them as they were left, and after
// "Reset Rise/Set Location" the run after asks for the place again. Each run is this test
// program started again with one step to play.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/options_window.h"
#include "app/termination_signal.h"
#include "app/tonight_controls.h"
#include "app/window_launcher.h"
#include "app/window_size.h"
#include "location/location_dialog.h"
#include "map/map_canvas.h"
#include "settings/settings_store.h"
#include "state/global.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// Set in the runs the test starts; the steps do nothing otherwise.
constexpr char kStepVariable[] = "SELENARA_REMEMBERED_STEP";
// The Moon of the shown date is irrelevant here; December puts Sydney on daylight time.
const QDate kToday(2026, 12, 13);
const QPoint kMainWindowAt(300, 200);
constexpr int kMirroredOrientation = 2;
constexpr int kChosenPercent = 150;  // fits the test's 1280 x 1024 screen
constexpr int kRemoteWidthTwips = 2600;
constexpr int kRemoteHeightTwips = 7200;
constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
// Far more than a run takes, even under the sanitizers.
constexpr int kRunTimeLimitMs = 120000;
// What a run prints once it waits for SIGTERM.
constexpr char kReady[] = "ready for SIGTERM";

}  // namespace

class TestRememberedRuns : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (qEnvironmentVariableIsEmpty(kStepVariable)) return;
    ResetGlobal();
    SettingsStore::SetProgramPathForTesting(QString());  // the user's file, in this home
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
    Clock::SetTodayForTesting(kToday);
    messages_.clear();
    Messages::SetSinkForTesting([this](const QString& text) { messages_ << text; });
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
  }

  void cleanup() {
    if (viewer_) QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    viewer_.reset();
  }

  // The runs, one after another in one home folder.
  void secondRunRemembers() {
    if (!qEnvironmentVariableIsEmpty(kStepVariable)) QSKIP("a run of the test below");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    for (const char* step : {"firstRun", "secondRun", "runAfterReset"}) Run(home.path(), step);
    // Nothing but the one settings file is left in the home folder.
    QCOMPARE(QDir(home.path() + QStringLiteral("/.config/Selenara")).entryList(QDir::Files),
             QStringList{QStringLiteral("Selenara.ini")});
  }

  // The window's size, chosen in one run, is the size of the next.
  void sizeComesBack() {
    if (!qEnvironmentVariableIsEmpty(kStepVariable)) QSKIP("a run of the test below");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    for (const char* step : {"chooseSize", "sizeIsBack"}) Run(home.path(), step);
  }

  void chooseSize() {
    if (!viewer_) QSKIP("played by sizeComesBack");
    QCOMPARE(viewer_->FormScale(), 1.0);
    QVERIFY(viewer_->findChild<WindowSize*>()->Choose(kChosenPercent));
    QTest::mouseClick(viewer_->quitButton, Qt::LeftButton);  // Quit
  }

  void sizeIsBack() {
    if (!viewer_) QSKIP("played by sizeComesBack");
    QCOMPARE(viewer_->findChild<WindowSize*>()->Percent(), kChosenPercent);
    QCOMPARE(viewer_->FormScale(), kChosenPercent / 100.0);
    // The whole form at that size: the map's picture with it.
    QCOMPARE(viewer_->mapCanvas->ViewScale(), kChosenPercent / 100.0);
    QTest::mouseClick(viewer_->quitButton, Qt::LeftButton);
  }

  // A logout ends the program with SIGTERM: the window's place is kept as a close keeps it.
  void terminationKeepsThePlace() {
    if (!qEnvironmentVariableIsEmpty(kStepVariable)) QSKIP("a run of the test below");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    Run(home.path(), "terminatedRun", true);
    Run(home.path(), "placeIsBack");
  }

  void terminatedRun() {
    if (!viewer_) QSKIP("played by terminationKeepsThePlace");
    new TerminationSignal(viewer_.get());  // as the program's start installs it
    viewer_->move(kMainWindowAt);
    QTRY_COMPARE(viewer_->pos(), kMainWindowAt);
    std::printf("%s\n", kReady);
    std::fflush(stdout);
    // The test sends SIGTERM now; the windows close as Quit closes them.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer_->isVisible(), kRunTimeLimitMs);
  }

  void placeIsBack() {
    if (!viewer_) QSKIP("played by terminationKeepsThePlace");
    QCOMPARE(viewer_->pos(), kMainWindowAt);
    QTest::mouseClick(viewer_->quitButton, Qt::LeftButton);
  }

  // The first run asks for the place; OK remembers it; the options change.
  void firstRun() {
    if (!viewer_) QSKIP("played by secondRunRemembers");
    QCOMPARE(PressRiseSet([](LocationDialog& dialog) {
               dialog.PickEntry(dialog.placeList->findText(QStringLiteral("Australia - Sydney")));
               dialog.Confirm();
             }),
             1);
    QCOMPARE(viewer_->Information->Line(1), QStringLiteral("13 Dec 2026 TZ +11"));

    OptionsWindow& options = Launcher().SharedOptions();
    options.tenDegreeLinesCheck->setChecked(true);  // 10 degree lines
    options.Ok();
    NightVision::Instance().SetOn(true);
    SunlightCheck()->click();
    TonightControls& tonight = Tonight();
    tonight.OpenTonight();
    tonight.Window()
        ->findChild<QComboBox*>(QStringLiteral("TonightOrientation"))
        ->setCurrentIndex(kMirroredOrientation);
    viewer_->move(kMainWindowAt);
    QTRY_COMPARE(viewer_->pos(), kMainWindowAt);
    QTest::mouseClick(viewer_->quitButton, Qt::LeftButton);  // Quit
  }

  // The second run shows Sydney without asking and the options as they were left; then it
  // asks for "Remote Control Only" and resets the place.
  void secondRun() {
    if (!viewer_) QSKIP("played by secondRunRemembers");
    QCOMPARE(PressRiseSet([](LocationDialog& dialog) { dialog.reject(); }), 0);
    QCOMPARE(viewer_->Information->Line(1), QStringLiteral("13 Dec 2026 TZ +11"));
    QCOMPARE(viewer_->Information->Line(2), QStringLiteral("Sydney"));
    QCOMPARE(QString::fromUtf8(Tonight().Instant().Place().zone.id()),
             QStringLiteral("Australia/Sydney"));

    OptionsWindow& options = Launcher().SharedOptions();
    QVERIFY(options.tenDegreeLinesCheck->isChecked());
    QCOMPARE(GLOBAL.TenDegreeLines, 1);
    QVERIFY(!options.remoteOnlyCheck->isChecked());
    QVERIFY(NightVision::Instance().On());
    QVERIFY(SunlightCheck()->isChecked());
    Tonight().OpenTonight();
    QCOMPARE(Tonight()
                 .Window()
                 ->findChild<QComboBox*>(QStringLiteral("TonightOrientation"))
                 ->currentIndex(),
             kMirroredOrientation);
    QCOMPARE(viewer_->pos(), kMainWindowAt);

    NightVision::Instance().SetOn(false);
    options.remoteOnlyCheck->click();  // Remote Control Only, acting at once
    options.resetLocationCheck->setChecked(true);
    options.Ok();
    QTest::mouseClick(viewer_->quitButton, Qt::LeftButton);
  }

  // After the reset the place is asked for again; "Remote Control Only" comes back as the
  // click left it.
  void runAfterReset() {
    if (!viewer_) QSKIP("played by secondRunRemembers");
    QVERIFY(!NightVision::Instance().On());
    QCOMPARE(GLOBAL.RemoteOnly, 1);
    QVERIFY(Launcher().SharedOptions().remoteOnlyCheck->isChecked());
    QVERIFY(!Launcher().SharedOptions().resetLocationCheck->isChecked());
    // The window as the click shapes it: 2600 x 7200 twips, to a pixel.
    QVERIFY2(
        std::abs(viewer_->OuterSizeTwips().width() - kRemoteWidthTwips) <= kTwipsPerPixel &&
            std::abs(viewer_->OuterSizeTwips().height() - kRemoteHeightTwips) <= kTwipsPerPixel,
        qPrintable(QStringLiteral("%1 x %2 twips")
                       .arg(viewer_->OuterSizeTwips().width())
                       .arg(viewer_->OuterSizeTwips().height())));
    QCOMPARE(PressRiseSet([](LocationDialog& dialog) { dialog.reject(); }), 1);
  }

 private:
  // Plays one step in a new process; `terminate` sends it SIGTERM once it says it is ready.
  void Run(const QString& home, const char* step, bool terminate = false) {
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QString::fromLatin1(kStepVariable), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(step)});
    QByteArray output;
    if (terminate) {
      QElapsedTimer waited;
      waited.start();
      while (!output.contains(kReady) && run.state() != QProcess::NotRunning &&
             waited.elapsed() < kRunTimeLimitMs) {
        run.waitForReadyRead(100);
        output += run.readAll();
      }
      run.terminate();  // SIGTERM, as a logout sends it
    }
    QVERIFY(run.waitForFinished(kRunTimeLimitMs));
    output += run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QStringLiteral("%1 failed:\n%2").arg(step, QString::fromUtf8(output))));
    QVERIFY2(!output.contains("SKIP"), output.constData());
  }

  // Presses Rise/Set and acts on the dialog if one opens; how many opened.
  int PressRiseSet(const std::function<void(LocationDialog&)>& act) {
    int opened = 0;
    QTimer onOpen;
    onOpen.setSingleShot(true);
    connect(&onOpen, &QTimer::timeout, this, [&] {
      LocationDialog* dialog = viewer_->findChild<LocationDialog*>();
      if (dialog == nullptr || !dialog->isVisible()) return;
      ++opened;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    onOpen.start(0);
    QTest::mouseClick(viewer_->riseSetButton, Qt::LeftButton);
    return opened;
  }

  WindowLauncher& Launcher() const { return *viewer_->findChild<WindowLauncher*>(); }
  TonightControls& Tonight() const { return *viewer_->findChild<TonightControls*>(); }
  QCheckBox* SunlightCheck() const {
    return viewer_->findChild<QCheckBox*>(QStringLiteral("SunlightCheck"));
  }

  std::unique_ptr<MainWindow> viewer_;
  QStringList messages_;
};

QTEST_MAIN(TestRememberedRuns)
#include "test_remembered_runs.moc"
