/*
 * Tests the About and splash windows. Before each test the shared state, program folder, today's
 * date and message sink are reset. Web links reach a URL handler that records each URL in opened_
 * instead of opening a browser. The tests check titles, flags, texts and picture sizes, what each
 * link opens, that the About window is reused across presses, the splash's start signal and its
 * deletion, and that night vision remembered from the last run covers the splash.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/about_window.h"
#include "app/link_label.h"
#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/remembered_settings.h"
#include "app/splash_window.h"
#include "app/vendor.h"
#include "map/map_canvas.h"
#include "settings/settings_store.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// Closes whatever modal window is up, so a click that opened an unexpected one still returns.
void CloseModal() {
  if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

// The address is shown whole, in a smaller face where the designed one is too wide.
bool ShowsWhole(const QLabel* label) {
  return QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
         label->contentsRect().width();
}

// Built once from the vendor constants; the first test checks both are valid.
const QUrl kHomePage(QString::fromLatin1(Vendor::kHomePageUrl));
const QUrl kIndexPage(QString::fromLatin1(Vendor::kIndexPageUrl));

}  // namespace

class AboutSplashTest : public QObject {
  Q_OBJECT

 public slots:
  // Stands in for the desktop's browser.
  void Open(const QUrl& url) { opened_ << url; }

 private slots:
  void initTestCase() {
    // QDesktopServices now sends http and https URLs to Open on this object, so link clicks are
    // recorded rather than launched.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
  }

  // Unset so the handlers do not point at this object after the tests end.
  void cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  }

  void init() {
    ResetGlobal();
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
    Clock::SetTodayForTesting(QDate(2005, 3, 5));
    // Messages go to a sink that drops them.
    Messages::SetSinkForTesting([](const QString&) {});
    opened_.clear();
  }

  void cleanup() { Messages::SetSinkForTesting({}); }

  void addressesStayOnTheReservedDomain() {
    for (const QUrl& url : {kHomePage, kIndexPage}) {
      QVERIFY2(url.isValid() && url.host().endsWith(QStringLiteral(".example")),
               qPrintable(url.toString()));
    }
  }

  void aboutShowsVersionAndOpensTheHomePage() {
    AboutWindow about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About "));
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about.versionLabel->text(), QStringLiteral("V1.03"));
    QCOMPARE(about.webAddressLink->text(), QString::fromLatin1(Vendor::kWebAddressText));
    QCOMPARE(about.Picture->pixmap().size(), QSize(305, 241));
    QVERIFY(ShowsWhole(about.webAddressLink));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    QTest::mouseClick(about.webAddressLink, Qt::LeftButton);
    QCOMPARE(opened_, QList<QUrl>{kHomePage});

    // Set before OK, so the test also checks that closing About takes an override cursor away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    about.okButton->click();
    QVERIFY(about.isHidden());
    QVERIFY(!QApplication::overrideCursor());
  }

  void aboutIsKeptForTheRun() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QPointer<AboutWindow> first;
    Qt::CursorShape canvasCursor = Qt::CrossCursor;
    viewer.mapCanvas->setCursor(Qt::CrossCursor);
    // Fires while the window opened by the click is up: it records that window and the canvas
    // cursor, then presses OK. A window of another kind is just closed so the click returns.
    QTimer::singleShot(0, this, [&] {
      first = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
      if (!first) return CloseModal();
      canvasCursor = viewer.mapCanvas->cursor().shape();
      first->okButton->click();
    });
    viewer.aboutButton->click();
    QVERIFY(first);
    // While About is open the canvas shows the arrow, not the cross set before.
    QCOMPARE(canvasCursor, Qt::ArrowCursor);

    // A second press must show the very same object; the QPointer would read null had the first
    // been deleted.
    AboutWindow* second = nullptr;
    QTimer::singleShot(0, this, [&] {
      second = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
      CloseModal();
    });
    viewer.aboutButton->click();
    QCOMPARE(second, first.data());
  }

  void splashLinksAndStart() {
    // Held by QPointer because the splash deletes itself after Start; QTRY_VERIFY at the end waits
    // for that.
    QPointer<SplashWindow> splash = new SplashWindow;
    QCOMPARE(splash->windowTitle(), QStringLiteral("Skyward Goods"));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash->windowType(), Qt::Tool);  // kept out of the task bar
    QCOMPARE(splash->startButton->text(), QStringLiteral("Start Selenara"));
    QCOMPARE(splash->visitWebsiteLabel->text(), QStringLiteral("Visit our website now"));
    QCOMPARE(splash->webAddressLink->text(), QString::fromLatin1(Vendor::kWebAddressText));
    QCOMPARE(splash->bannerLink->pixmap().size(), QSize(750, 140));
    QCOMPARE(splash->fullMoonPicture->pixmap().size(), QSize(197, 193));
    QVERIFY(ShowsWhole(splash->webAddressLink));
    splash->ShowMaximised();
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    QTest::mouseClick(splash->bannerLink, Qt::LeftButton);
    QTest::mouseClick(splash->webAddressLink, Qt::LeftButton);
    // Order follows the clicks: the banner opens the index page, the address the home page.
    QCOMPARE(opened_, (QList<QUrl>{kIndexPage, kHomePage}));

    QSignalSpy started(splash.data(), &SplashWindow::StartRequested);
    splash->startButton->click();
    QCOMPARE(started.count(), 1);
    QTRY_VERIFY(splash.isNull());
  }

  // Night vision left on in the last run covers the splash, the first window shown; a new user's
  // splash is as designed.
  void rememberedNightVisionCoversTheSplash_data() {
    QTest::addColumn<bool>("remembered");
    QTest::newRow("left on") << true;
    QTest::newRow("new user") << false;
  }
  void rememberedNightVisionCoversTheSplash() {
    QFETCH(bool, remembered);
    StartWithNothingRemembered();
    // Written before RestoreNightVision reads it; the new-user row leaves the flag unset.
    if (remembered) SettingsStore::Program().SetFlag(QStringLiteral("View/nightVision"), true);
    Remembered::RestoreNightVision();
    QPointer<SplashWindow> splash = new SplashWindow;
    splash->ShowMaximised();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(NightVision::Instance().On(), remembered);
    QCOMPARE(qobject_cast<RedNightEffect*>(splash->graphicsEffect()) != nullptr, remembered);
    splash->close();
    // Switched off at the end so the shared NightVision state does not carry into later tests.
    NightVision::Instance().SetOn(false);
  }

 private:
  QList<QUrl> opened_;
};

QTEST_MAIN(AboutSplashTest)
#include "about_splash_test.moc"
