// The main window enlarged: the whole designed form at 150 and 200 %, its size rule in scaled
// units, and hover and click naming the same feature at the same place on the Moon.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>

#include "app/main_window.h"
#include "app/window_size.h"
#include "map/close_up_window.h"
#include "map/feature_finder.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "map/map_units.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/information_panel.h"
#include "widgets/twips.h"

namespace {
// Places and sizes are rounded to whole pixels at every scale: designed x scale may differ
// from what is laid out by the rounding of each.
constexpr int kPixelTolerance = 1;
constexpr double kFontPointTolerance = 0.01;
// The remote-control window is sized in twips rounded to whole pixels (15 twips at 96 dpi).
constexpr int kTwipsTolerancePerScale = 15;

struct Designed {
  QRect geometry;
  double fontPoints;
};

// Every control of the form (not the windows it opens), as laid out now.
std::map<const QWidget*, Designed> Layout(const MainWindow& viewer) {
  std::map<const QWidget*, Designed> layout;
  for (const QWidget* widget : viewer.findChildren<QWidget*>()) {
    if (!widget->isWindow()) layout[widget] = {widget->geometry(), widget->font().pointSizeF()};
  }
  return layout;
}

QString Describe(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// A map position as a widget position on the canvas at a form scale, worked out from the
// map's designed twips per unit: independent of the canvas's own arithmetic.
QPointF WidgetPoint(double x, double y, double scale) {
  const double pixelsPerTwip = Twips::LogicalDpi() / 1440.0;
  return QPointF(x * MapUnits::kTwipsPerUnitX * pixelsPerTwip * scale,
                 y * MapUnits::kTwipsPerUnitY * pixelsPerTwip * scale);
}

struct ClickResult {
  QString hoverName;
  QStringList panel;
  std::string selectedImage;
  QSize closeUpPicture;
  double closeUpFontPoints = 0;
};

}  // namespace

class TestWindowSize : public QObject {
  Q_OBJECT

 private slots:
  void init() { StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2024, 3, 5), &messages_); }
  void cleanup() {
    viewer_.reset();
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  void everyControlScalesWithTheForm_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("100 %: as designed") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
  }
  // Every control's place, size and font is the designed one times the scale, and going back
  // to 100 % gives exactly the designed form again.
  void everyControlScalesWithTheForm() {
    QFETCH(double, scale);
    Open();
    const std::map<const QWidget*, Designed> designed = Layout(*viewer_);
    const QSize designedWindow = viewer_->size();
    const QSize designedOuter = viewer_->frameGeometry().size();
    const QSize designedImage = viewer_->mapCanvas->Image().size();
    viewer_->SetFormScale(scale, true);
    QCOMPARE(viewer_->FormScale(), scale);
    for (const auto& [widget, before] : designed) {
      const QRect expected(QPoint(std::lround(before.geometry.x() * scale),
                                  std::lround(before.geometry.y() * scale)),
                           QSize(std::lround(before.geometry.width() * scale),
                                 std::lround(before.geometry.height() * scale)));
      const QRect now = widget->geometry();
      const bool close = std::abs(now.x() - expected.x()) <= kPixelTolerance &&
                         std::abs(now.y() - expected.y()) <= kPixelTolerance &&
                         std::abs(now.width() - expected.width()) <= kPixelTolerance &&
                         std::abs(now.height() - expected.height()) <= kPixelTolerance;
      QVERIFY2(close, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, expected %6,%7 %8x%9")
                                     .arg(Describe(widget))
                                     .arg(now.x())
                                     .arg(now.y())
                                     .arg(now.width())
                                     .arg(now.height())
                                     .arg(expected.x())
                                     .arg(expected.y())
                                     .arg(expected.width())
                                     .arg(expected.height())));
      QVERIFY2(
          std::fabs(widget->font().pointSizeF() - before.fontPoints * scale) < kFontPointTolerance,
          qPrintable(Describe(widget)));
    }
    // The window (its outer size: the frame stays as it is) and the map's picture grow with
    // the form.
    const QSize outer = viewer_->frameGeometry().size();
    QVERIFY(std::abs(outer.width() - std::lround(designedOuter.width() * scale)) <=
            kPixelTolerance);
    QVERIFY(std::abs(outer.height() - std::lround(designedOuter.height() * scale)) <=
            kPixelTolerance);
    QVERIFY(std::abs(viewer_->mapCanvas->Image().width() -
                     std::lround(designedImage.width() * scale)) <= kPixelTolerance);

    viewer_->SetFormScale(1.0, true);
    for (const auto& [widget, before] : designed) {
      QCOMPARE(widget->geometry(), before.geometry);
      QCOMPARE(widget->font().pointSizeF(), before.fontPoints);
    }
    QCOMPARE(viewer_->size(), designedWindow);
    QCOMPARE(viewer_->mapCanvas->Image().size(), designedImage);
  }

  void sizeRuleWorksInScaledUnits_data() { everyControlScalesWithTheForm_data(); }
  // The smallest window, the panel following the right edge and "Remote Control Only", all
  // at the scale.
  void sizeRuleWorksInScaledUnits() {
    QFETCH(double, scale);
    Open();
    viewer_->SetFormScale(scale, true);
    const QSize frame = viewer_->frameGeometry().size() - viewer_->size();
    QCOMPARE(viewer_->minimumSize() + frame, MainWindow::MinimumOuterSize(scale));
    QCOMPARE(MainWindow::MinimumOuterSize(scale),
             Twips::Size(std::lround(9600 * scale), std::lround(7200 * scale)));
    // A larger window keeps its size; the panel follows the right edge.
    viewer_->resize(viewer_->size() + QSize(300, 100));
    QTRY_COMPARE(viewer_->controlPanel->x(),
                 viewer_->frameGeometry().width() - Twips::ToPixels(std::lround(2650 * scale)));
    const QSize kept = viewer_->size();
    viewer_->ApplySizeRule();
    QCOMPARE(viewer_->size(), kept);

    GLOBAL.RemoteOnly = 1;
    viewer_->ApplySizeRule();
    const int tolerance = static_cast<int>(std::ceil(kTwipsTolerancePerScale * scale));
    QVERIFY2(std::abs(viewer_->OuterSizeTwips().width() - 2600 * scale) <= tolerance &&
                 std::abs(viewer_->OuterSizeTwips().height() - 7200 * scale) <= tolerance,
             qPrintable(QStringLiteral("%1 x %2 twips")
                            .arg(viewer_->OuterSizeTwips().width())
                            .arg(viewer_->OuterSizeTwips().height())));
  }

  void clickAtTheScaledPlaceSelectsTheSameFeature_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("feature");
    for (const double scale : {1.5, 2.0}) {
      for (const char* name : {"Copernicus", "Tycho", "Plato", "Mare Crisium"}) {
        QTest::addRow("%s at %d %%", name, static_cast<int>(scale * 100))
            << scale << QString::fromLatin1(name);
      }
    }
  }
  void clickAtTheScaledPlaceSelectsTheSameFeature() {
    QFETCH(double, scale);
    QFETCH(QString, feature);
    Open();
    const MapEntry* row = nullptr;
    for (const MapEntry& candidate : viewer_->Map().Features()) {
      if (QString::fromStdString(candidate.Name) == feature) row = &candidate;
    }
    QVERIFY2(row, qPrintable(feature));
    const double x = (row->Left + row->Right) / 2.0;
    const double y = (row->Top + row->Bottom) / 2.0;
    const ClickResult designed = HoverAndClick(x, y, 1.0);
    QVERIFY(!designed.hoverName.isEmpty());
    QVERIFY(!designed.selectedImage.empty());

    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2024, 3, 5), &messages_);
    Open();
    viewer_->SetFormScale(scale, true);
    const ClickResult scaled = HoverAndClick(x, y, scale);
    QCOMPARE(scaled.hoverName, designed.hoverName);
    QCOMPARE(scaled.selectedImage, designed.selectedImage);
    QCOMPARE(scaled.panel, designed.panel);
    // The close-up at the same scale, its picture enlarged (the shipped ones stay well within
    // the largest shown).
    QVERIFY(!designed.closeUpPicture.isEmpty());
    QCOMPARE(scaled.closeUpPicture, (QSizeF(designed.closeUpPicture) * scale).toSize());
    QVERIFY(std::fabs(scaled.closeUpFontPoints - designed.closeUpFontPoints * scale) <
            kFontPointTolerance);
  }

  // Overlays drawn before the window grows are drawn again at the new size, on the sharp map.
  void overlaysAreDrawnAgainAtTheScale() {
    Open();
    viewer_->chartOption->click();  // Chart
    const QImage designed = viewer_->mapCanvas->Image();
    viewer_->SetFormScale(2.0, true);
    const QImage scaled = viewer_->mapCanvas->Image();
    QCOMPARE(scaled.size(), designed.size() * 2);
    // The chart's green lines: as many of them, twice as long and twice as thick.
    const QRgb chart = qRgb(0, 255, 0);
    const auto count = [chart](const QImage& image) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == chart;
      return n;
    };
    const int before = count(designed);
    QVERIFY(before > 0);
    constexpr double kAreaRatioLow = 3.0, kAreaRatioHigh = 5.0;  // about 2 x 2, with line ends
    QVERIFY2(count(scaled) > kAreaRatioLow * before && count(scaled) < kAreaRatioHigh * before,
             qPrintable(QStringLiteral("%1 then %2").arg(before).arg(count(scaled))));
    viewer_->SetFormScale(1.0, true);
    QCOMPARE(viewer_->mapCanvas->Image(), designed);
  }

  // The phase picture grows with its box, before and after the date is stepped.
  void phasePictureGrowsWithTheForm() {
    Open();
    viewer_->currentButton->click();  // Current: the phase picture for today
    const QSize designed = viewer_->phasePicture->pixmap().size();
    QVERIFY(!designed.isEmpty());
    viewer_->SetFormScale(2.0, true);
    QCOMPARE(viewer_->phasePicture->pixmap().size(), designed * 2);
    viewer_->dayUpButton->click();  // d+
    QCOMPARE(viewer_->phasePicture->pixmap().size(), designed * 2);
    viewer_->SetFormScale(1.0, true);
    QCOMPARE(viewer_->phasePicture->pixmap().size(), designed);
  }

  // The find box's list of names is written as large as the box.
  void findListGrowsWithTheForm() {
    Open();
    const auto listPoints = [this] {
      viewer_->FindFeature->clear();
      QTest::keyClicks(viewer_->FindFeature, QStringLiteral("tycho"));
      auto* finder = viewer_->findChild<FeatureFinder*>();
      return finder ? finder->Completer()->popup()->font().pointSizeF() : 0.0;
    };
    const double designed = listPoints();
    QVERIFY(designed > 0);
    viewer_->SetFormScale(2.0, true);
    QVERIFY(std::fabs(listPoints() - 2 * designed) < kFontPointTolerance);
  }

  // The Size menu names the three sizes and ticks the one shown; Ctrl+0 goes back to 100 %.
  void sizeMenuAndKeys() {
    Open();
    auto* size = viewer_->findChild<WindowSize*>();
    QVERIFY(size);
    QMenu menu;
    size->AddMenu(menu);
    QMenu* sizes = menu.findChild<QMenu*>(QStringLiteral("SizeMenu"));
    QVERIFY(sizes);
    QCOMPARE(sizes->title(), QStringLiteral("Size"));
    QStringList texts;
    for (const QAction* action : sizes->actions()) texts << action->text();
    QCOMPARE(texts, (QStringList{"100 %", "150 %", "200 %", "", "Scale with window"}));
    QVERIFY(!sizes->actions().at(4)->isChecked());
    QVERIFY(sizes->actions().at(0)->isChecked());
    // The offscreen screen is too small for the larger sizes: they are greyed and refused.
    for (int i = 1; i < 3; ++i) {
      const int percent = WindowSize::kPercents[static_cast<std::size_t>(i)];
      QCOMPARE(sizes->actions().at(i)->isEnabled(), size->Fits(percent));
    }
    viewer_->SetFormScale(2.0, true);
    QTest::keyClick(viewer_.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(viewer_->FormScale(), 1.0);
    QCOMPARE(size->Percent(), 100);
  }

  void scaleFollowsTheWindow_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<double>("scale");
    // Smallest windows: 640 x 480 at 100 %, 960 x 720 at 150 %, 1280 x 960 at 200 %.
    QTest::newRow("room for 150 %") << QSize(1000, 760) << 1.5;
    QTest::newRow("room for 200 %") << QSize(1300, 1000) << 2.0;
    QTest::newRow("wide but low: 100 %") << QSize(1300, 700) << 1.0;
    QTest::newRow("one pixel short of 150 %") << QSize(959, 720) << 1.0;
  }
  // "Scale with window" (off for a new user, remembered) picks the largest size whose smallest
  // window fits in the window as it is resized, and lets it be made small again.
  void scaleFollowsTheWindow() {
    QFETCH(QSize, outer);
    QFETCH(double, scale);
    Open();
    auto* size = viewer_->findChild<WindowSize*>();
    QVERIFY(!size->ScaleWithWindow());
    const QSize frame = viewer_->frameGeometry().size() - viewer_->size();
    // Off, the window's size does not change the form.
    viewer_->resize(outer - frame);
    QTest::qWait(20);
    QCOMPARE(viewer_->FormScale(), 1.0);

    size->SetScaleWithWindow(true);
    QTRY_COMPARE(viewer_->FormScale(), scale);
    QCOMPARE(viewer_->frameGeometry().size(), outer);  // the window keeps the user's size
    viewer_->resize(MainWindow::MinimumOuterSize(1.0) - frame);
    QTRY_COMPARE(viewer_->FormScale(), 1.0);

    viewer_.reset();
    Open();  // the next window remembers the toggle
    QVERIFY(viewer_->findChild<WindowSize*>()->ScaleWithWindow());
  }

 private:
  void Open() {
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
  }

  ClickResult HoverAndClick(double x, double y, double scale) {
    const QPointF at = WidgetPoint(x, y, scale);
    QMouseEvent move(QEvent::MouseMove, at, viewer_->mapCanvas->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer_->mapCanvas, &move);
    ClickResult result;
    result.hoverName = viewer_->featureNameLabel->text();
    QMouseEvent up(QEvent::MouseButtonRelease, at, viewer_->mapCanvas->mapToGlobal(at),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer_->mapCanvas, &up);
    result.panel = viewer_->Information->Lines();
    result.selectedImage = GLOBAL.SelectedImagePath;
    if (const CloseUpWindow* closeUp = viewer_->Map().CloseUp()) {
      result.closeUpPicture = closeUp->closeUpPicture->pixmap().size();
      result.closeUpFontPoints = closeUp->descriptionBox->font().pointSizeF();
    }
    return result;
  }

  std::unique_ptr<MainWindow> viewer_;
  QStringList messages_;
};

QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
