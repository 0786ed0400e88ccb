// On a real X server (run at scale 1 and at QT_SCALE_FACTOR=2 on 1920 x 1080): each size of
// the main window either lies wholly on the screen or is greyed in the Size menu and refused.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "app/window_size.h"
#include "tests/support/fresh_program.h"
#include "widgets/twips.h"

namespace {
// The designed smallest window, twips (9600 x 7200).
constexpr int kMinimumWidthTwips = 9600;
constexpr int kMinimumHeightTwips = 7200;

QString Where(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

class WindowSizeOnScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2024, 3, 5), &messages_); }

  void eachSizeLiesOnScreenOrIsRefused_data() {
    QTest::addColumn<int>("percent");
    for (const int percent : WindowSize::kPercents) QTest::addRow("%d %%", percent) << percent;
  }
  void eachSizeLiesOnScreenOrIsRefused() {
    QFETCH(int, percent);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const double pixelsPerTwip = Twips::LogicalDpi() / 1440.0;
    const bool room =
        percent == 100 ||
        (std::lround(kMinimumWidthTwips * percent / 100.0 * pixelsPerTwip) <= screen.width() &&
         std::lround(kMinimumHeightTwips * percent / 100.0 * pixelsPerTwip) <= screen.height());
    qInfo("screen %s at scale %g: %d %% %s", qPrintable(Where(screen)),
          QGuiApplication::primaryScreen()->devicePixelRatio(), percent,
          room ? "fits" : "does not fit");

    auto viewer = std::make_unique<MainWindow>();
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
    auto* size = viewer->findChild<WindowSize*>();
    QVERIFY(size);
    QCOMPARE(size->Fits(percent), room);
    QMenu menu;
    size->AddMenu(menu);
    const auto* entry = menu.findChild<QAction*>(QStringLiteral("Size%1").arg(percent));
    QVERIFY(entry);
    QCOMPARE(entry->isEnabled(), room);

    QCOMPARE(size->Choose(percent), room);
    QCOMPARE(viewer->FormScale(), room ? percent / 100.0 : 1.0);
    QTest::qWait(100);  // the window system places the grown window
    QVERIFY2(screen.contains(viewer->frameGeometry()), qPrintable(Where(viewer->frameGeometry())));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

 private:
  QStringList messages_;
};

QTEST_MAIN(WindowSizeOnScreenTest)
#include "test_window_size_x.moc"
