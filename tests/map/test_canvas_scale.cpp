// The canvas drawn at another scale: what was drawn since the picture was set is drawn again,
// exactly as if it had been drawn at that scale from the start.
#include <QtTest>

#include "map/map_canvas.h"
#include "map/overlay_painter.h"
#include "map/overlay_tables.h"

namespace {
QImage Picture() {
  QImage picture(404, 406, QImage::Format_RGB32);
  picture.fill(QColor(90, 90, 90));
  return picture;
}

void DrawChart(MapCanvas& canvas) {
  OverlayPainter::DrawChart(canvas, OverlayTables::ChartVariant::Chart, true);
  OverlayPainter::PrintLabels(canvas);
}
}  // namespace

class CanvasScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void drawnAgainAsIfDrawnAtThatScale_data() {
    QTest::addColumn<int>("repeats");
    QTest::newRow("drawn once") << 1;
    // Far more drawings than the canvas keeps before letting repeated ones go.
    QTest::newRow("chosen again and again") << 40;
  }
  void drawnAgainAsIfDrawnAtThatScale() {
    QFETCH(int, repeats);
    MapCanvas grown;
    grown.SetPicture(Picture());
    for (int i = 0; i < repeats; ++i) DrawChart(grown);
    grown.SetViewScale(2.0);

    MapCanvas fromTheStart;
    fromTheStart.SetViewScale(2.0);
    fromTheStart.SetPicture(Picture());
    DrawChart(fromTheStart);
    QCOMPARE(grown.Image().size(), fromTheStart.Image().size());
    QVERIFY(grown.Image() == fromTheStart.Image());

    // And back: the designed drawing, pixel for pixel.
    MapCanvas designed;
    designed.SetPicture(Picture());
    DrawChart(designed);
    grown.SetViewScale(1.0);
    QVERIFY(grown.Image() == designed.Image());
  }

  // A new picture ends what was drawn over the old one, at any scale.
  void aNewPictureForgetsTheDrawings() {
    MapCanvas canvas;
    canvas.SetPicture(Picture());
    DrawChart(canvas);
    canvas.SetPicture(Picture());
    canvas.SetViewScale(1.5);
    MapCanvas clean;
    clean.SetViewScale(1.5);
    clean.SetPicture(Picture());
    QVERIFY(canvas.Image() == clean.Image());
  }
};

QTEST_MAIN(CanvasScaleTest)
#include "test_canvas_scale.moc"
