#include <QtTest>

#include "map/map_canvas.h"

// The canvas on a screen of twice the pixel density: the same map units, twice the pixels.
class MapCanvasDensityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

  void imageHasTwiceThePixels() {
    MapCanvas canvas;
    QCOMPARE(canvas.Scale().DevicePixelRatio(), 2.0);
    QCOMPARE(canvas.Image().size(), QSize(850, 806));
  }

  void pictureIsScaledWithTheScreen() {
    MapCanvas canvas;
    QImage picture(404, 406, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    canvas.SetPicture(picture);
    // The picture's pixel grid stays the map's grid: 404 units across, 406 pixels down.
    QCOMPARE(canvas.Image().pixelColor(807, 100), QColor(0, 0, 255));
    QCOMPARE(canvas.Image().pixelColor(808, 100), QColor(0, 0, 0));
    QCOMPARE(canvas.Image().pixelColor(100, 805), QColor(0, 0, 255));
  }

  void linesLandOnTheSameMapUnits() {
    MapCanvas canvas;
    canvas.Box(237, 42, 252, 54, Rgb{255, 0, 0});
    QCOMPARE(canvas.PixelAt(237, 48), QColor(255, 0, 0));
    QCOMPARE(canvas.PixelAt(252, 48), QColor(255, 0, 0));
    QVERIFY(canvas.PixelAt(245, 48) != QColor(255, 0, 0));
    // Two device pixels wide, so one logical pixel.
    QCOMPARE(canvas.Image().pixelColor(475, 96), QColor(255, 0, 0));
  }

  void mouseUnitsDoNotDependOnDensity() {
    MapCanvas canvas;
    QCOMPARE(canvas.Scale().FromLogicalX(238), 238.0);
  }
};

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  MapCanvasDensityTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_map_canvas_density.moc"
