#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "location/location_dialog.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

// On a real X server the uncovering of the main window after the location dialog closes
// arrives whenever the server sends it, before or after the Rise/Set lines are written. The
// panel rule must give the same answer either way. Run through under_xvfb.sh. A few
// copies of this program keep the server busy reading the screen back, as a loaded desktop
// does, so that its reports come late often enough to show a rule that depends on timing.

namespace {

const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};
const std::string kListFolder = SELENARA_SOURCE_DIR "/tests/data/location/list";
constexpr int kDefaultRepeats = 300;
// Longest wait for the server's expose of the main window, ms; it normally takes a few.
constexpr int kExposeTimeoutMs = 5000;
constexpr int kBusyClients = 2;
constexpr char kBusyClientSwitch[] = "SELENARA_BUSY_X_CLIENT";

QStringList PanelLines(const MainWindow& viewer) {
  return viewer.Information->Lines();
}

// SELENARA_PANEL_REPEATS raises the count for a stress run.
int Repeats() {
  bool ok = false;
  const int repeats = qEnvironmentVariableIntValue("SELENARA_PANEL_REPEATS", &ok);
  return ok && repeats > 0 ? repeats : kDefaultRepeats;
}

// Counts the expose events the server sends a window.
class ExposeWatch : public QObject {
 public:
  explicit ExposeWatch(QWindow* window) { window->installEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) ++count_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int count_ = 0;
};

// Every request made so far has reached the X server and what it sent back is handled.
void Settle() {
  QGuiApplication::sync();
  QCoreApplication::processEvents();
}

bool ShowsRiseSetLines(const QStringList& lines) {
  return lines.at(1) == QStringLiteral("Sydney") &&
         lines.at(2).startsWith(QStringLiteral("RISE: "));
}

}  // namespace

class TestPanelUnderX : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      QSKIP("needs an X server through the xcb platform; no Xvfb was found");
    }
  }

  void init() {
    StartBusyClients();
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 9, 13), &messages_);
    ProgramFolder::Set(kListFolder);
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
    expose_ = std::make_unique<ExposeWatch>(viewer_->windowHandle());
    Settle();
  }

  void cleanup() {
    expose_.reset();
    viewer_.reset();
    StopBusyClients();
    Messages::SetSinkForTesting({});
  }

  void riseSetLinesOutliveTheDialogsUncover() {
    const int repeats = Repeats();
    int wipes = 0;
    QStringList wiped;
    for (int i = 0; i < repeats; ++i) {
      ForgetLocation();
      const int exposes = expose_->Count();
      PressAndPickSydney();
      QTRY_VERIFY_WITH_TIMEOUT(expose_->Count() > exposes, kExposeTimeoutMs);
      Settle();
      const QStringList lines = PanelLines(*viewer_);
      if (!ShowsRiseSetLines(lines)) {
        ++wipes;
        wiped = lines;
      }
    }
    QVERIFY2(wipes == 0, qPrintable(QStringLiteral("%1 of %2 tries wiped; last showed: %3")
                                        .arg(wipes)
                                        .arg(repeats)
                                        .arg(wiped.join(QStringLiteral(" | ")))));
    QVERIFY(messages_.isEmpty());
  }

  // The fix must not switch the rule off: a window that later covers and uncovers the
  // main window brings the fixed texts back.
  void laterUncoverStillRestoresFixedTexts() {
    ForgetLocation();
    int exposes = expose_->Count();
    PressAndPickSydney();
    QTRY_VERIFY_WITH_TIMEOUT(expose_->Count() > exposes, kExposeTimeoutMs);
    Settle();
    QVERIFY(ShowsRiseSetLines(PanelLines(*viewer_)));

    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(viewer_->geometry().topLeft() + QPoint(20, 20), QSize(200, 150)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    Settle();
    QVERIFY(ShowsRiseSetLines(PanelLines(*viewer_)));  // covering alone repaints nothing
    exposes = expose_->Count();
    cover.hide();
    QTRY_VERIFY_WITH_TIMEOUT(expose_->Count() > exposes, kExposeTimeoutMs);
    Settle();
    QTRY_COMPARE(PanelLines(*viewer_), kMoonFacts);
  }

  // An ephemeris on the panel keeps Rise/Set lines over any uncovering.
  void ephemerisShownKeepsLinesOverUncover() {
    GLOBAL.EphemerisShown = 1;
    ForgetLocation();
    int exposes = expose_->Count();
    PressAndPickSydney();
    QTRY_VERIFY_WITH_TIMEOUT(expose_->Count() > exposes, kExposeTimeoutMs);
    Settle();
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(viewer_->geometry().topLeft() + QPoint(20, 20), QSize(200, 150)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    exposes = expose_->Count();
    cover.hide();
    QTRY_VERIFY_WITH_TIMEOUT(expose_->Count() > exposes, kExposeTimeoutMs);
    Settle();
    QVERIFY(ShowsRiseSetLines(PanelLines(*viewer_)));
  }

 private:
  void StartBusyClients() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kBusyClientSwitch), QStringLiteral("1"));
    bool set = false;
    const int wanted = qEnvironmentVariableIntValue("SELENARA_BUSY_X_CLIENTS", &set);
    for (int i = 0; i < (set ? wanted : kBusyClients); ++i) {
      auto client = std::make_unique<QProcess>();
      client->setProcessEnvironment(environment);
      client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      client->start(QCoreApplication::applicationFilePath(), {});
      QVERIFY2(client->waitForStarted(), qPrintable(client->errorString()));
      busyClients_.push_back(std::move(client));
    }
  }

  void StopBusyClients() {
    for (const auto& client : busyClients_) {
      client->kill();
      client->waitForFinished();
    }
    busyClients_.clear();
  }

  // As the "Reset Rise/Set Location" option does, so the next press asks again.
  static void ForgetLocation() {
    GLOBAL.ObsLatitude.clear();
    GLOBAL.ObsLongitude.clear();
    GLOBAL.ObsTimeZone.clear();
  }

  // Presses "Rise/Set" and, once the dialog is on screen, picks Sydney and confirms.
  void PressAndPickSydney() {
    QTimer poll;
    poll.setInterval(5);
    bool done = false;
    connect(&poll, &QTimer::timeout, this, [this, &poll, &done] {
      auto* dialog = viewer_->findChild<LocationDialog*>();
      if (done || dialog == nullptr || !dialog->isVisible()) return;
      done = true;
      poll.stop();
      if (!QTest::qWaitForWindowExposed(dialog)) {
        dialog->reject();
        return;
      }
      dialog->PickEntry(0);
      dialog->Confirm();
    });
    poll.start();
    QTest::mouseClick(viewer_->riseSetButton, Qt::LeftButton);
    QVERIFY2(done, "Rise/Set did not ask for a location");
  }

  std::unique_ptr<MainWindow> viewer_;
  std::unique_ptr<ExposeWatch> expose_;
  QStringList messages_;
  std::vector<std::unique_ptr<QProcess>> busyClients_;
};

// Reads the whole screen back from the server, over and over, until killed.
int RunBusyClient(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  QTimer again;
  QObject::connect(&again, &QTimer::timeout, &again, [screen] { screen->grabWindow(0); });
  again.start(0);
  return app.exec();
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(kBusyClientSwitch)) return RunBusyClient(argc, argv);
  QApplication app(argc, argv);
  TestPanelUnderX test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_panel_under_x.moc"
